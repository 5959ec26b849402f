/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program. Build frees
 * what it made on each failure path and stores the program only once it has linked, so id() is 0
 * after a failed Build. The calls need a current GL context.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still reads as an empty string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  if (!shader) {
    error = "glCreateShader failed";
    return 0;
  }
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Destroy() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                      const char* const* attributes, int attributeCount, std::string& error) {
  // The old program goes first, so a failed rebuild does not fall back to it.
  Destroy();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Bound locations take effect only at the next link, so this has to come before glLinkProgram.
  for (int i = 0; i < attributeCount; ++i)
    glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
  glLinkProgram(program);
  // Once linked the program keeps what it needs; the shader objects can go.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string("shader program does not link: ") + text.data();
    // The shaders deleted above are still attached, and go only when the program does.
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

// Gives -1 for a name that is not an active uniform; glUniform calls silently ignore that
// location.
GLint GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine
