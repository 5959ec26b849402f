#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Texture;

// Pages of rasterised glyphs, filled shelf by shelf as text asks for new characters. A full page
// is never grown (that would move every glyph already laid out); a new page is added instead.
// Pages are white RGBA premultiplied by coverage, so text tints like any sprite.
class GlyphAtlas {
 public:
  static constexpr int kGap = 1;  // transparent pixels between glyphs, against filtering bleed

  explicit GlyphAtlas(int pageSize = 1024);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  struct Slot {
    Texture* page = nullptr;
    glm::ivec2 position{0};  // top-left in pixels
  };
  // Room for a bitmap of this size; size must not exceed pageSize - 2 * kGap on either side.
  Slot Allocate(glm::ivec2 size);
  // Writes an 8-bit coverage bitmap (rows from the top) at the slot and marks the page changed.
  static void Write(const Slot& slot, const unsigned char* coverage, glm::ivec2 size);

  int pageSize() const { return pageSize_; }
  const std::vector<std::unique_ptr<Texture>>& pages() const { return pages_; }

 private:
  void AddPage();

  int pageSize_;
  std::vector<std::unique_ptr<Texture>> pages_;
  // Shelves of the newest page (older pages are full). Glyphs of one size bucket share shelves,
  // so small text does not waste the height of a title's shelf.
  struct Shelf {
    int top;
    int height;
    int x;  // next free column
  };
  std::vector<Shelf> shelves_;
  int nextTop_ = 0;
};

}  // namespace engine
