#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Texture;

// Places rectangles on as few square-ish power-of-two pages as it can (stb_rect_pack's skyline
// packer), each with a border of `padding` pixels of its own, so two images are never closer
// than twice the padding. Page sides are powers of two so every GPU, WebGL 1 included, takes them.
class AtlasPacker {
 public:
  struct Placement {
    int page = -1;
    glm::ivec2 position{0};  // top-left of the image itself, inside its border
  };
  struct Result {
    std::vector<glm::ivec2> pageSizes;
    std::vector<Placement> placements;  // one per size given, in the same order
  };

  AtlasPacker(int padding, int maxPageSize);

  int padding() const { return padding_; }
  int maxPageSize() const { return maxPageSize_; }
  // The largest image side that fits on a page with its border.
  int maxImageSide() const { return maxPageSize_ - 2 * padding_; }

  // Every size must be positive and at most maxImageSide() on each side.
  Result Place(const std::vector<glm::ivec2>& sizes) const;

  // Copies premultiplied RGBA pixels to the page at `position` and repeats the outermost pixels
  // across the border, so linear filtering at the sprite's edge samples the sprite itself.
  static void Blit(Texture& page, const uint8_t* rgba, glm::ivec2 size, glm::ivec2 position,
                   int padding);

 private:
  // Packs the listed sizes on one page of the given size; true when all of them fit.
  bool TryPage(const std::vector<glm::ivec2>& sizes, const std::vector<size_t>& which,
               glm::ivec2 pageSize, std::vector<glm::ivec2>& positions,
               std::vector<bool>& packed) const;

  int padding_;
  int maxPageSize_;
};

}  // namespace engine
