#include "engine/render/LineStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr float kMaxMiter = 2.0f;

// Unit direction from a to b in the XY plane, or zero when they coincide there.
glm::vec2 Direction(const glm::vec3& a, const glm::vec3& b) {
  glm::vec2 d(b.x - a.x, b.y - a.y);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  return len > 1e-6f ? d / len : glm::vec2(0.0f);
}

glm::vec2 Perpendicular(const glm::vec2& d) { return glm::vec2(-d.y, d.x); }
}  // namespace

void LineStrip::Add(const glm::vec3& position, float width, const glm::vec4& color) {
  if (nodes_.size() >= kMaxPoints) return;
  nodes_.push_back({position, width, PackPremultiplied(glm::clamp(color, 0.0f, 1.0f))});
}

void LineStrip::Submit(RenderList& list, const SortKey& key, bool closed) {
  const size_t n = nodes_.size();
  if (n < 2) return;
  vertices_.resize(n * 2);
  indices_.resize((n - 1) * 6);

  glm::vec2 lastSide(0.0f, 1.0f);  // carried over points that coincide with their neighbours
  for (size_t i = 0; i < n; ++i) {
    const Node& node = nodes_[i];
    // The neighbours; a closed ribbon's ends see each other (the last point repeats the first).
    const Node* prev = i > 0 ? &nodes_[i - 1] : (closed && n > 2 ? &nodes_[n - 2] : nullptr);
    const Node* next = i + 1 < n ? &nodes_[i + 1] : (closed && n > 2 ? &nodes_[1] : nullptr);
    glm::vec2 in = prev ? Direction(prev->position, node.position) : glm::vec2(0.0f);
    glm::vec2 out = next ? Direction(node.position, next->position) : glm::vec2(0.0f);
    if (in == glm::vec2(0.0f)) in = out;
    if (out == glm::vec2(0.0f)) out = in;

    glm::vec2 side = lastSide;
    float scale = 1.0f;
    if (in != glm::vec2(0.0f)) {
      glm::vec2 sum = in + out;
      float len = std::sqrt(sum.x * sum.x + sum.y * sum.y);
      if (len > 1e-4f) {
        side = Perpendicular(sum / len);
        // Mitre: keep the ribbon's width measured across each segment, not across the corner.
        float c = glm::dot(side, Perpendicular(in));
        scale = c > 1.0f / kMaxMiter ? 1.0f / c : kMaxMiter;
      } else {
        side = Perpendicular(in);  // a full reversal
      }
    }
    lastSide = side;

    const glm::vec2 offset = side * (0.5f * node.width * scale);
    RenderVertex& left = vertices_[i * 2];
    RenderVertex& right = vertices_[i * 2 + 1];
    const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    left.position = node.position + glm::vec3(offset, 0.0f);
    right.position = node.position - glm::vec3(offset, 0.0f);
    left.uv = glm::vec2(u, 0.0f);
    right.uv = glm::vec2(u, 1.0f);
    left.color = right.color = node.color;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto a = static_cast<uint16_t>(i * 2);
    uint16_t* q = &indices_[i * 6];
    q[0] = a;
    q[1] = static_cast<uint16_t>(a + 1);
    q[2] = static_cast<uint16_t>(a + 2);
    q[3] = static_cast<uint16_t>(a + 1);
    q[4] = static_cast<uint16_t>(a + 3);
    q[5] = static_cast<uint16_t>(a + 2);
  }
  list.AddTriangles(key, WhiteTexture(), StencilMode::None, vertices_.data(),
                    static_cast<uint32_t>(n * 2), indices_.data(),
                    static_cast<uint32_t>((n - 1) * 6));
}

}  // namespace engine
