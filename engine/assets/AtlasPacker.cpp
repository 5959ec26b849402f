/*
 * Gives each image a spot on an atlas page and copies its pixels there. Place works page by page:
 * it guesses a page size from the total area, lets TryPage test larger and larger pages, and
 * carries whatever did not fit to the next page. Blit then fills the spot and the border around
 * it, and needs the same padding that Place worked with.
 */
#include "engine/assets/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "engine/render/Texture.h"

namespace engine {
namespace {
int PowerOfTwoAtLeast(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}
}  // namespace

AtlasPacker::AtlasPacker(int padding, int maxPageSize)
    : padding_(padding), maxPageSize_(maxPageSize) {
  if (padding < 0 || maxPageSize <= 2 * padding)
    throw std::invalid_argument("AtlasPacker: bad padding or page size");
}

bool AtlasPacker::TryPage(const std::vector<glm::ivec2>& sizes, const std::vector<size_t>& which,
                          glm::ivec2 pageSize, std::vector<glm::ivec2>& positions,
                          std::vector<bool>& packed) const {
  std::vector<stbrp_rect> rects(which.size());
  for (size_t i = 0; i < which.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = sizes[which[i]].x + 2 * padding_;
    rects[i].h = sizes[which[i]].y + 2 * padding_;
  }
  // One node per pixel of page width lets stb pack at full precision; with fewer it may round
  // widths up.
  std::vector<stbrp_node> nodes(static_cast<size_t>(pageSize.x));
  stbrp_context context;
  stbrp_init_target(&context, pageSize.x, pageSize.y, nodes.data(), pageSize.x);
  bool all = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
  positions.assign(which.size(), glm::ivec2(0));
  packed.assign(which.size(), false);
  for (const stbrp_rect& r : rects) {
    if (r.was_packed == 0) continue;  // its position is stb's "nowhere", not a place
    packed[static_cast<size_t>(r.id)] = true;
    positions[static_cast<size_t>(r.id)] = glm::ivec2(r.x + padding_, r.y + padding_);
  }
  return all;
}

AtlasPacker::Result AtlasPacker::Place(const std::vector<glm::ivec2>& sizes) const {
  Result result;
  result.placements.resize(sizes.size());
  std::vector<size_t> pending;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const glm::ivec2 s = sizes[i];
    if (s.x <= 0 || s.y <= 0 || s.x > maxImageSide() || s.y > maxImageSide())
      throw std::invalid_argument("AtlasPacker: image " + std::to_string(s.x) + "x" +
                                  std::to_string(s.y) + " does not fit a page");
    pending.push_back(i);
  }

  std::vector<glm::ivec2> positions;
  std::vector<bool> packed;
  while (!pending.empty()) {
    // The smallest page that could hold everything left, grown until it does or hits the limit;
    // a wide half-page is tried first at each size since sprite sets are rarely square.
    long long area = 0;
    int widest = 0, tallest = 0;
    for (size_t i : pending) {
      const long long w = sizes[i].x + 2 * padding_, h = sizes[i].y + 2 * padding_;
      area += w * h;
      widest = std::max(widest, static_cast<int>(w));
      tallest = std::max(tallest, static_cast<int>(h));
    }
    // Ten 100x100 images with padding 2 take 104x104 each, 108160 in all; the root is 328, so the
    // side starts at 512. The 512x256 half holds only eight of them, so the 512x512 page is taken.
    int side = PowerOfTwoAtLeast(
        std::max({widest, tallest, static_cast<int>(std::sqrt(static_cast<double>(area)))}));
    side = std::min(side, maxPageSize_);
    glm::ivec2 chosen(0);
    for (;; side *= 2) {
      side = std::min(side, maxPageSize_);
      const glm::ivec2 half(side, side / 2);
      if (half.y >= tallest && TryPage(sizes, pending, half, positions, packed)) {
        chosen = half;
        break;
      }
      // At the limit the page is taken even when some images are left over. TryPage runs first, so
      // positions and packed describe this page and not the half tried before it.
      if (TryPage(sizes, pending, glm::ivec2(side), positions, packed) || side == maxPageSize_) {
        chosen = glm::ivec2(side);
        break;
      }
    }
    const int page = static_cast<int>(result.pageSizes.size());
    result.pageSizes.push_back(chosen);
    std::vector<size_t> left;
    for (size_t k = 0; k < pending.size(); ++k) {
      if (packed[k])
        result.placements[pending[k]] = Placement{page, positions[k]};
      else
        left.push_back(pending[k]);
    }
    // Each round places at least one image, because every size was checked to fit an empty page of
    // the largest side, so the loop ends.
    pending.swap(left);
  }
  return result;
}

void AtlasPacker::Blit(Texture& page, const uint8_t* rgba, glm::ivec2 size, glm::ivec2 position,
                       int padding) {
  for (int y = -padding; y < size.y + padding; ++y) {
    const int sy = std::clamp(y, 0, size.y - 1);
    uint8_t* row =
        page.pixels.data() + (static_cast<size_t>(position.y + y) * page.width + position.x) * 4;
    const uint8_t* source = rgba + static_cast<size_t>(sy) * size.x * 4;
    // For a width of 3 and padding 2, x runs from -2 to 4 and reads columns 0, 0, 0, 1, 2, 2, 2.
    // The negative steps stay on the page because position lies inside the border.
    for (int x = -padding; x < size.x + padding; ++x) {
      const int sx = std::clamp(x, 0, size.x - 1);
      std::copy_n(source + sx * 4, 4, row + x * 4);
    }
  }
}

}  // namespace engine
