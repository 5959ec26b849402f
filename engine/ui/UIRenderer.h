#pragma once

#include <glm/glm.hpp>

namespace engine {

class RenderList;
struct UIPassContext;

// The UI pass. Lays out every root canvas, then adds its graphics to the list: canvases by
// sortingOrder (lowest first), inside each in hierarchy order (depth first, an object before
// its children, components in their order), each with the alpha of the CanvasGroups above it.
// Every command's sort key is (layer 0, the canvas's sortingOrder, depth 0), so the list's sort
// keeps exactly this order. Vertices are screen pixels of the playfield from the bottom left.
void CollectCanvases(RenderList& list);

// The view-projection of the UI pass: the playfield's pixels, bottom left at (0, 0).
glm::mat4 UIViewProjection();

// Both of the above in the shape the render system asks for:
//   render.SetUICollector(engine::CollectUIPass);
glm::mat4 CollectUIPass(RenderList& list, const UIPassContext& context);

}  // namespace engine
