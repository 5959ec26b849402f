#include "engine/assets/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/Texture.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {
  if (pageSize <= 2 * kGap) throw std::invalid_argument("GlyphAtlas: page too small");
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::AddPage() {
  auto page = std::make_unique<Texture>();
  page->width = pageSize_;
  page->height = pageSize_;
  page->pixels.assign(static_cast<size_t>(pageSize_) * pageSize_ * 4, 0);
  pages_.push_back(std::move(page));
  shelves_.clear();
  nextTop_ = kGap;
}

GlyphAtlas::Slot GlyphAtlas::Allocate(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || size.x > pageSize_ - 2 * kGap || size.y > pageSize_ - 2 * kGap)
    throw std::invalid_argument("GlyphAtlas: glyph bitmap does not fit a page");
  if (pages_.empty()) AddPage();
  for (Shelf& shelf : shelves_) {
    // A shelf fits when it is tall enough but not so tall that the glyph wastes most of it.
    if (shelf.height >= size.y && shelf.height <= size.y + size.y / 4 + 2 &&
        shelf.x + size.x + kGap <= pageSize_) {
      Slot slot{pages_.back().get(), glm::ivec2(shelf.x, shelf.top)};
      shelf.x += size.x + kGap;
      return slot;
    }
  }
  if (nextTop_ + size.y + kGap > pageSize_) AddPage();
  // New shelves get a little headroom so the next glyphs of the same size (descenders, accents)
  // land on them too.
  const int height = std::min(size.y + size.y / 8 + 1, pageSize_ - kGap - nextTop_);
  shelves_.push_back(Shelf{nextTop_, height, kGap + size.x + kGap});
  nextTop_ += height + kGap;
  return Slot{pages_.back().get(), glm::ivec2(kGap, shelves_.back().top)};
}

void GlyphAtlas::Write(const Slot& slot, const unsigned char* coverage, glm::ivec2 size) {
  Texture& page = *slot.page;
  for (int y = 0; y < size.y; ++y) {
    uint8_t* out = page.pixels.data() +
                   (static_cast<size_t>(slot.position.y + y) * page.width + slot.position.x) * 4;
    for (int x = 0; x < size.x; ++x) {
      const uint8_t c = coverage[static_cast<size_t>(y) * size.x + x];
      out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = c;
    }
  }
  page.Touch();
}

}  // namespace engine
