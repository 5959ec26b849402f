#pragma once

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Cuts the sprite's shape into the stencil: sprites with VisibleInsideMask show only where some
// mask is, VisibleOutsideMask only where none is. Texels whose alpha is at or below alphaCutoff
// are no part of the mask. It draws no colour.
//
// The masks of a frame are all in place before any masked sprite draws, whatever the layers
// and orders involved (see RenderList). A mask affects every masked sprite of the pass, or with
// isCustomRangeActive only those whose sorting layer and order lie from the back pair to the
// front pair, both included: two masked pictures can then each keep to their own mask.
class SpriteMask : public Renderable {
 public:
  SpriteRef sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingLayer = 0;
  int frontSortingOrder = 0;
  int backSortingLayer = 0;
  int backSortingOrder = 0;

  void Collect(RenderList& list, const RenderContext& context) override;
  // Sorting fields are left out: a mask's place in the sort changes nothing.
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
