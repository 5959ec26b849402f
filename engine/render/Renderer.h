#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class RenderList;

struct RenderStats {
  int drawCalls = 0;
  int vertices = 0;
  int textureUploads = 0;
  // The pixels the frame's triangles cover (see CoveredPixels); only counted while asked for.
  double pixels = 0.0;
};

// Draws sorted render lists. GlRenderer implements it for OpenGL ES 2.0 / WebGL 1 (desktop and
// web share it); NullRenderer draws nothing and keeps what it was given for tests.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts a frame into the window (or into the offscreen target while one is set) and clears
  // it. The viewport is the letterboxed playfield inside the framebuffer, in pixels from the
  // bottom left; the clear colour fills it, black fills the bars.
  virtual void BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport,
                          glm::vec4 clearColour) = 0;
  // Draws one finished list with the pass's view-projection matrix.
  virtual void Draw(const RenderList& list, const glm::mat4& viewProjection) = 0;
  virtual void EndFrame() = 0;

  // Renders following frames into an offscreen target of this size instead of the window, until
  // EndOffscreen; used for screenshots at 1x to 4x. False when the renderer cannot.
  virtual bool BeginOffscreen(glm::ivec2 size) = 0;
  // Reads the offscreen target (RGBA8, rows from the top) and returns to the window.
  virtual bool EndOffscreen(std::vector<uint8_t>& rgba) = 0;

  // The counts of the frame drawn last (or being drawn).
  virtual const RenderStats& stats() const = 0;
  // Also count the pixels covered (a walk over every triangle: for overlays and measurements).
  void SetCountPixels(bool count) { countPixels_ = count; }
  bool countPixels() const { return countPixels_; }
  // Why the last call that returned false failed; empty when nothing failed.
  virtual const std::string& lastError() const = 0;

 private:
  bool countPixels_ = false;
};

// Writes RGBA8 pixels (rows from the top) as a PNG; false with a message on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine
