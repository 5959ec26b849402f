/*
 * Turns an atlas into the payload of a cache file and back again. Write sends the pages and then
 * the sprites, each list led by its count, and Read takes the same fields in the same order, so a
 * change to one side needs the matching change to the other and a new kVersion. Counts and sizes
 * read from the file are held against fixed limits before they are used.
 */
#include "engine/assets/AtlasCache.h"

#include "engine/data/CacheFile.h"

namespace engine {
namespace {

constexpr char kMagic[] = "VLMATLAS";
constexpr uint32_t kVersion = 2;
// Far more than two pages of 2048 or a few thousand sprites, and still small enough that a
// damaged count cannot make the reader allocate without bound.
constexpr uint32_t kMaxPages = 64;
constexpr uint32_t kMaxSprites = 1u << 16;
constexpr uint32_t kMaxSide = 8192;
constexpr uint32_t kMaxName = 4096;

}  // namespace

bool AtlasCache::Read(const std::string& path, uint64_t key, std::string& problem) {
  CacheFile::Reader in;
  if (!in.Open(path, kMagic, kVersion, key, problem)) return false;
  // Open has succeeded by now, so a refusal there leaves earlier contents alone; a failure further
  // down leaves the lists partly filled, and the caller must not use them.
  pages.clear();
  sprites.clear();
  const uint32_t pageCount = in.U32();
  if (pageCount > kMaxPages) return in.Fail("too many pages", problem);
  for (uint32_t i = 0; i < pageCount && in.ok(); ++i) {
    const uint32_t w = in.U32(), h = in.U32();
    if (!in.ok()) break;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return in.Fail("bad page size", problem);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // Tested before the resize, so a wrong size never allocates more than the file still holds.
    if (bytes > in.left()) return in.Fail("a page cut short", problem);
    Page& p = pages.emplace_back();
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.pixels.resize(bytes);
    in.Into(p.pixels.data(), bytes);
  }
  const uint32_t spriteCount = in.U32();
  if (spriteCount > kMaxSprites) return in.Fail("too many sprites", problem);
  for (uint32_t i = 0; i < spriteCount && in.ok(); ++i) {
    Entry& e = sprites.emplace_back();
    const uint32_t length = in.U32();
    if (length > kMaxName) return in.Fail("bad sprite name", problem);
    e.name = in.Text(length);
    e.page = in.U32();
    if (in.ok() && e.page >= pages.size()) return in.Fail("sprite on a missing page", problem);
    for (int k = 0; k < 4; ++k) e.uv[k] = in.F32();
    e.pixelSize.x = in.F32();
    e.pixelSize.y = in.F32();
    e.pixelsPerUnit = in.F32();
    e.pivot.x = in.F32();
    e.pivot.y = in.F32();
    e.opaque = in.U32() != 0;
  }
  // A read that failed above only ended its loop, so the verdict is given here.
  return in.Finish(problem);
}

bool AtlasCache::Write(const std::string& path, uint64_t key, std::string& problem) const {
  CacheFile::Writer out;
  out.U32(static_cast<uint32_t>(pages.size()));
  for (const Page& p : pages) {
    out.U32(static_cast<uint32_t>(p.width));
    out.U32(static_cast<uint32_t>(p.height));
    // Borrowed pixels win over the page's own and must hold exactly width x height x 4 bytes, the
    // length Read derives from the two sides.
    const std::vector<uint8_t>& pixels = p.borrowed ? *p.borrowed : p.pixels;
    out.Large(pixels.data(), pixels.size());
  }
  out.U32(static_cast<uint32_t>(sprites.size()));
  for (const Entry& e : sprites) {
    out.U32(static_cast<uint32_t>(e.name.size()));
    out.Small(e.name.data(), e.name.size());
    out.U32(e.page);
    for (int k = 0; k < 4; ++k) out.F32(e.uv[k]);
    out.F32(e.pixelSize.x);
    out.F32(e.pixelSize.y);
    out.F32(e.pixelsPerUnit);
    out.F32(e.pivot.x);
    out.F32(e.pivot.y);
    out.U32(e.opaque ? 1u : 0u);
  }
  return out.Write(path, kMagic, kVersion, key, problem);
}

}  // namespace engine
