#pragma once

#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing. It keeps what each frame asked for, so headless tests can check the order and
// number of draw calls without a GPU: per Draw call the batches it would issue and the
// view-projection it would use. Offscreen targets "render" as the clear colour.
class NullRenderer : public Renderer {
 public:
  struct BatchRecord {
    const Texture* texture;
    StencilMode stencil;
    uint8_t stencilBits;
    uint32_t indexCount;
  };
  struct DrawRecord {
    glm::mat4 viewProjection;
    std::vector<BatchRecord> batches;
  };

  void BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport, glm::vec4 clearColour) override;
  void Draw(const RenderList& list, const glm::mat4& viewProjection) override;
  void EndFrame() override {}
  bool BeginOffscreen(glm::ivec2 size) override;
  bool EndOffscreen(std::vector<uint8_t>& rgba) override;
  const RenderStats& stats() const override { return stats_; }
  const std::string& lastError() const override { return error_; }

  // The current (or last) frame.
  const std::vector<DrawRecord>& draws() const { return draws_; }
  glm::ivec2 framebufferSize() const { return framebuffer_; }
  glm::ivec4 viewport() const { return viewport_; }
  glm::vec4 clearColour() const { return clear_; }
  int frames() const { return frames_; }

 private:
  std::vector<DrawRecord> draws_;
  RenderStats stats_;
  std::string error_;
  glm::ivec2 framebuffer_{0};
  glm::ivec4 viewport_{0};
  glm::vec4 clear_{0.0f};
  glm::ivec2 offscreen_{0};
  bool offscreenActive_ = false;
  int frames_ = 0;
};

}  // namespace engine
