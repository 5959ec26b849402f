/*
 * Builds, reads back and tears down a framebuffer for drawing away from the window. Create records
 * the current binding, attaches a colour texture and tries stencil formats in turn through Attach;
 * drawing then lands in it until Destroy puts the recorded binding back. Each failure after the
 * first allocation goes through Destroy, so a failed Create leaves nothing behind. A GL context
 * must be current for any call that touches GL objects, the destructor included while a target
 * exists.
 */
#include "engine/render/gl/GlOffscreenTarget.h"

#include <algorithm>
#include <cstdio>

#include <GLES2/gl2ext.h>

#include "engine/render/gl/GlCaps.h"

namespace engine {

GlOffscreenTarget::~GlOffscreenTarget() { Destroy(); }

bool GlOffscreenTarget::Create(glm::ivec2 size, const GlCaps& caps, std::string& error) {
  // Done before the binding is read below; otherwise a second Create would record this object's
  // own framebuffer as the one to return to.
  Destroy();
  int limit = std::min(
      {caps.maxTextureSize, caps.maxRenderbufferSize, caps.maxViewport[0], caps.maxViewport[1]});
  if (size.x <= 0 || size.y <= 0 || size.x > limit || size.y > limit) {
    error = "offscreen target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " is beyond this GPU's limit of " + std::to_string(limit) + " pixels a side";
    return false;
  }
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  size_ = size;

  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
  // incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);

  // Packed depth-stencil where there is one, else the plain 8-bit stencil every ES 2 and WebGL
  // context can attach.
  GLenum status = 0;
  bool ok = (caps.packedDepthStencil && Attach(GL_DEPTH24_STENCIL8_OES, true, status)) ||
            Attach(GL_STENCIL_INDEX8, false, status);
  if (!ok) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", status);
    error = "offscreen framebuffer is incomplete (status " + std::string(code) + ")";
    Destroy();
    return false;
  }
  if (glGetError() != GL_NO_ERROR) {
    error = "offscreen target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " could not be allocated";
    Destroy();
    return false;
  }
  return true;
}

// Leaves status alone when the storage is refused, so the message shows 0x0000 if no attempt
// reached the completeness check.
bool GlOffscreenTarget::Attach(GLenum stencilFormat, bool withDepth, GLenum& status) {
  // The earlier try may have used both points, so both are emptied before its renderbuffer goes.
  if (stencil_) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &stencil_);
    stencil_ = 0;
  }
  glGetError();  // a refused format below must not be mistaken for an earlier error, or hidden
  glGenRenderbuffers(1, &stencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, stencilFormat, size_.x, size_.y);
  if (glGetError() != GL_NO_ERROR) return false;
  // ES 2 has no combined attachment point, so the one packed buffer goes to depth and stencil
  // separately.
  if (withDepth)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  return status == GL_FRAMEBUFFER_COMPLETE;
}

bool GlOffscreenTarget::Read(std::vector<uint8_t>& rgba, std::string& error) const {
  if (!framebuffer_) {
    error = "no offscreen target to read";
    return false;
  }
  size_t row = static_cast<size_t>(size_.x) * 4;
  rgba.resize(row * static_cast<size_t>(size_.y));
  // Rows must be tightly packed: at alignment 8, a 3-pixel row of 12 bytes would take 16 and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "reading the offscreen target failed";
    return false;
  }
  // GL reads from the bottom row up; images are stored from the top.
  for (size_t top = 0, bottom = static_cast<size_t>(size_.y) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(rgba.begin() + static_cast<long>(top * row),
                     rgba.begin() + static_cast<long>((top + 1) * row),
                     rgba.begin() + static_cast<long>(bottom * row));
  return true;
}

void GlOffscreenTarget::Destroy() {
  // With nothing allocated previous_ may be stale, and binding it would disturb the current
  // framebuffer.
  if (!framebuffer_ && !colour_ && !stencil_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (stencil_) glDeleteRenderbuffers(1, &stencil_);
  if (colour_) glDeleteTextures(1, &colour_);
  framebuffer_ = stencil_ = colour_ = 0;
  size_ = glm::ivec2(0);
}

}  // namespace engine
