#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Texture;

struct RenderVertex {
  glm::vec3 position;  // world units (world pass) or playfield pixels (UI pass)
  glm::vec2 uv;
  uint32_t color;  // RGBA8, premultiplied, red in the lowest byte
};

// How a draw uses the stencil buffer: masks write it, masked sprites test it.
enum class StencilMode : uint8_t { None, WriteMask, InsideMask, OutsideMask };

// The sort position of a draw, as engines order 2D: sorting layer, then order in layer, then
// depth (farther first), then submission order.
//
// Depth is the world z of the drawing object. The camera sits on the near side and looks along
// +z, so a larger z is farther away and draws first; a smaller z is nearer and ends on top.
struct SortKey {
  int layer = 0;
  int order = 0;
  float depth = 0.0f;
};

// Which masked draws a mask cuts: all of them, or, with a custom range, only those whose
// (layer, order) lies from back to front, both ends included.
struct MaskRange {
  bool custom = false;
  int backLayer = 0;
  int backOrder = 0;
  int frontLayer = 0;
  int frontOrder = 0;

  bool Contains(const SortKey& key) const;
};

// One frame's geometry of one pass, filled by the renderable components and then sorted and
// merged into as few draw calls as the texture and stencil changes allow.
//
// Masks: every WriteMask command of a pass draws before everything else in it, whatever its
// key, so all the masks of a frame are in the stencil before the first masked sprite tests it
// (they add up: inside any mask is inside). A mask with a custom range cuts only the masked
// draws in its range: Finish gives each such mask a stencil bit of its own (the masks for all
// share one), and each masked draw tests the bits of the masks that cut it, so two masked
// backdrops can each show through their own mask at once. Past seven ranged masks the later ones
// share the last bit. A mask's vertex colour carries no colour, since
// masks only write the stencil; its alpha is the mask's alpha cutoff instead: texels at or below
// it stay out of the mask.
//
// What cannot be seen is left out, so it costs no fill: a draw whose every vertex colour is
// zero (fully transparent, premultiplied) is dropped when added, and Finish with the pass's
// view-projection drops draws that lie wholly outside the viewport and draws hidden behind
// opaque quads that together cover the whole viewport (masks are always kept). A quad counts
// as opaque when its caller says its texels are (an opaque sprite, the white texture), every
// vertex alpha is full and it tests no stencil; only quads that stay axis-aligned on screen
// take part in the cover.
//
// A null texture means the shared white one. Once the buffers have grown to a frame's size,
// clearing and refilling them allocates nothing.
class RenderList {
 public:
  struct Command {
    SortKey key;
    uint32_t sequence;
    const Texture* texture;
    StencilMode stencil;
    // Set by Finish: the bits a mask writes, or those a masked draw tests.
    uint8_t stencilBits;
    // Index into the list's mask ranges, for masks with a range; -1 otherwise.
    int16_t maskRange;
    uint32_t firstIndex;
    uint32_t indexCount;
    // Every texel and vertex fully opaque and no stencil test: it hides what lies behind it.
    bool opaque;
    bool hidden;  // Finish's scratch: left out of the frame
  };
  // A run of sorted commands that share texture, stencil mode and bits: one draw call.
  struct Batch {
    const Texture* texture;
    StencilMode stencil;
    uint8_t stencilBits;
    uint32_t firstIndex;  // into sortedIndices()
    uint32_t indexCount;
  };

  static constexpr uint8_t kSharedMaskBit = 0x01;

  void Clear();
  // Four corners in order bottom-left, bottom-right, top-right, top-left. opaqueTexels: every
  // texel the quad shows is fully opaque.
  void AddQuad(const SortKey& key, const Texture* texture, StencilMode stencil,
               const RenderVertex (&corners)[4], bool opaqueTexels = false);
  // A mask quad that cuts only the masked draws in its range.
  void AddMaskQuad(const SortKey& key, const Texture* texture, const MaskRange& range,
                   const RenderVertex (&corners)[4]);
  // Any triangle list; indices are relative to the given vertices.
  void AddTriangles(const SortKey& key, const Texture* texture, StencilMode stencil,
                    const RenderVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                    uint32_t indexCount);

  // Sorts the commands (commands() is in draw order afterwards) and builds the batches and the
  // index buffer in draw order.
  void Finish();
  // The same, leaving out what the view-projection puts outside the viewport or behind an
  // opaque cover of the whole viewport.
  void Finish(const glm::mat4& viewProjection);

  // After Finish: the commands left out as unseen, and whether opaque quads of this list
  // cover the whole viewport (so nothing drawn before the list can show).
  uint32_t culled() const { return culled_; }
  bool coversViewport() const { return coversViewport_; }

  const std::vector<RenderVertex>& vertices() const { return vertices_; }
  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<uint32_t>& sortedIndices() const { return sortedIndices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  std::vector<RenderVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Command> commands_;
  std::vector<uint32_t> sortedIndices_;
  std::vector<Batch> batches_;
  std::vector<MaskRange> maskRanges_;
  // Finish's scratch: the bit of each mask command, in sorted order.
  std::vector<std::pair<int16_t, uint8_t>> maskBits_;
  uint32_t culled_ = 0;
  bool coversViewport_ = false;

  void Sort();
  void Cull(const glm::mat4& viewProjection);
  void Build();
};

// Colour helpers: straight RGBA floats to packed premultiplied RGBA8.
uint32_t PackPremultiplied(const glm::vec4& straightColour);

// The pixels a finished list's triangles cover inside a viewport of the given size, each
// triangle clipped to it and counted once per triangle: what a rasteriser shades, give or take
// its edge rules. Masks count too, since they are shaded for the stencil.
double CoveredPixels(const RenderList& list, const glm::mat4& viewProjection,
                     glm::ivec2 viewportSize);

}  // namespace engine
