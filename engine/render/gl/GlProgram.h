#pragma once

#include <string>

#include <GLES2/gl2.h>

namespace engine {

// A linked shader program. Attribute locations are bound before linking, in the order given,
// so every vertex layout can use fixed locations (0 must be used: desktop GL draws nothing
// without attribute 0).
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's or linker's log in error.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource,
             const char* const* attributes, int attributeCount, std::string& error);
  void Destroy();

  GLuint id() const { return program_; }
  GLint Uniform(const char* name) const;

 private:
  GLuint program_ = 0;
};

}  // namespace engine
