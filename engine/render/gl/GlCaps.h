#pragma once

#include <string>

namespace engine {

// What the current GL context offers, read once when the renderer starts. The same renderer
// runs on OpenGL ES 2.0 and up (desktop Mesa, phones), WebGL 1 and, as a fallback, desktop
// OpenGL 2.1; the only differences that matter to it are collected here.
struct GlCaps {
  std::string version;   // GL_VERSION as the driver reports it
  std::string renderer;  // GL_RENDERER
  bool es = true;        // OpenGL ES or WebGL, else desktop OpenGL
  int major = 2;
  int minor = 0;
  bool packedDepthStencil = false;
  int maxTextureSize = 0;
  int maxRenderbufferSize = 0;
  int maxViewport[2] = {0, 0};
  int stencilBits = 0;

  // Needs a current context.
  static GlCaps Query();

  // Prepended to every shader: GLSL ES 1.00 where ES shaders run, GLSL 1.20 on desktop GL,
  // where precision qualifiers are defined away.
  std::string VertexPrefix() const;
  std::string FragmentPrefix() const;
};

}  // namespace engine
