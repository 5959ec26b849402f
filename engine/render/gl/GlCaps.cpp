#include "engine/render/gl/GlCaps.h"

#include <cstdio>

#include <GLES2/gl2.h>

namespace engine {

namespace {

std::string GetString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

GlCaps GlCaps::Query() {
  GlCaps caps;
  caps.version = GetString(GL_VERSION);
  caps.renderer = GetString(GL_RENDERER);
  // "OpenGL ES 3.2 Mesa ...", "OpenGL ES 2.0 (WebGL 1.0 ...)" on the web, "2.1 Mesa ..." on a
  // desktop compatibility context.
  size_t es = caps.version.find("OpenGL ES");
  caps.es = es != std::string::npos || caps.version.find("WebGL") != std::string::npos;
  const char* numbers = caps.version.c_str() + (es != std::string::npos ? es + 9 : 0);
  if (std::sscanf(numbers, " %d.%d", &caps.major, &caps.minor) != 2) {
    caps.major = 2;
    caps.minor = 0;
  }
  std::string extensions = GetString(GL_EXTENSIONS);
  // ES 3 and desktop 3.0 have packed depth-stencil in the core; ES 2 and GL 2.1 need the extension.
  caps.packedDepthStencil = caps.major >= 3 ||
                            extensions.find("GL_OES_packed_depth_stencil") != std::string::npos ||
                            extensions.find("GL_EXT_packed_depth_stencil") != std::string::npos;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTextureSize);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &caps.maxRenderbufferSize);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, caps.maxViewport);
  glGetIntegerv(GL_STENCIL_BITS, &caps.stencilBits);
  glGetError();  // a core desktop context refuses some of these queries; nothing to keep
  return caps;
}

std::string GlCaps::VertexPrefix() const {
  if (es) return "#version 100\n";
  return "#version 120\n#define lowp\n#define mediump\n#define highp\n";
}

std::string GlCaps::FragmentPrefix() const {
  if (es) return "#version 100\nprecision mediump float;\n";
  return VertexPrefix();
}

}  // namespace engine
