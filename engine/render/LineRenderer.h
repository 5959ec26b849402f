#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/LineStrip.h"
#include "engine/render/Renderable.h"

namespace engine {

// A polyline of flat width in the XY plane (laser beams, guides). Width and colour blend from
// the start values to the end values by distance along the line; `loop` joins the last point
// back to the first. Positions are world coordinates, or relative to the object's transform
// when useWorldSpace is off.
class LineRenderer : public Renderable {
 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is logged and ignored.
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;

  void Fields(FieldVisitor& v) override;
  void Collect(RenderList& list, const RenderContext& context) override;

 private:
  std::vector<glm::vec3> world_;
  std::vector<float> along_;
  LineStrip strip_;
};

}  // namespace engine
