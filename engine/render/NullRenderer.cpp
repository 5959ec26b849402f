/*
 * Keeps a record of the draw calls a frame asks for instead of issuing them. BeginFrame empties
 * the records and counters, each Draw appends one record and adds to the counters, and they stay
 * readable until the next BeginFrame. The offscreen pair hands back a picture filled with the
 * clear colour that BeginFrame last stored.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullRenderer::BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport,
                              glm::vec4 clearColour) {
  draws_.clear();
  stats_ = RenderStats{};
  framebuffer_ = framebufferSize;
  viewport_ = viewport;
  clear_ = clearColour;
  ++frames_;
}

void NullRenderer::Draw(const RenderList& list, const glm::mat4& viewProjection) {
  DrawRecord record{viewProjection, {}};
  record.batches.reserve(list.batches().size());
  for (const RenderList::Batch& b : list.batches())
    record.batches.push_back({b.texture, b.stencil, b.stencilBits, b.indexCount});
  stats_.drawCalls += static_cast<int>(list.batches().size());
  stats_.vertices += static_cast<int>(list.vertices().size());
  if (countPixels())
    stats_.pixels += CoveredPixels(list, viewProjection, {viewport_.z, viewport_.w});
  draws_.push_back(std::move(record));
}

bool NullRenderer::BeginOffscreen(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) {
    error_ = "offscreen target of no size";
    return false;
  }
  error_.clear();
  offscreen_ = size;
  offscreenActive_ = true;
  return true;
}

bool NullRenderer::EndOffscreen(std::vector<uint8_t>& rgba) {
  if (!offscreenActive_) {
    error_ = "no offscreen target was begun";
    return false;
  }
  offscreenActive_ = false;
  // The picture is the clear colour, opaque, as the GL renderer clears it.
  auto byte = [](float v) {
    // Clamped before the cast, since a value above 1 would not fit in a byte; 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  const uint8_t pixel[4] = {byte(clear_.r), byte(clear_.g), byte(clear_.b), 255};
  // Four bytes per pixel, so a 2 by 3 target gives 24. The sides are widened before multiplying so
  // that large ones cannot overflow an int.
  rgba.resize(static_cast<size_t>(offscreen_.x) * static_cast<size_t>(offscreen_.y) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4)
    std::copy(pixel, pixel + 4, rgba.begin() + static_cast<long>(i));
  return true;
}

}  // namespace engine
