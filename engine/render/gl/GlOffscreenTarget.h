#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <GLES2/gl2.h>
#include <glm/glm.hpp>

namespace engine {

struct GlCaps;

// A framebuffer to draw screenshots into: an RGBA8 colour texture (ES 2 has no 8-bit colour
// renderbuffer) and a stencil renderbuffer, packed with depth where the context has that, for
// the sprite masks. While it exists it is the bound framebuffer.
class GlOffscreenTarget {
 public:
  GlOffscreenTarget() = default;
  GlOffscreenTarget(const GlOffscreenTarget&) = delete;
  GlOffscreenTarget& operator=(const GlOffscreenTarget&) = delete;
  ~GlOffscreenTarget();

  // Makes the target and binds it; false with a message (and the old binding kept) when the
  // size is beyond the context's limits or no attachment set is complete.
  bool Create(glm::ivec2 size, const GlCaps& caps, std::string& error);
  // RGBA8 rows from the top.
  bool Read(std::vector<uint8_t>& rgba, std::string& error) const;
  // Frees the target and binds the framebuffer that was bound before Create.
  void Destroy();

  bool active() const { return framebuffer_ != 0; }
  glm::ivec2 size() const { return size_; }

 private:
  bool Attach(GLenum stencilFormat, bool withDepth, GLenum& status);

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint stencil_ = 0;
  GLint previous_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
