/*
 * Turns a folder of PNG files into atlas pages and named sprites, and holds them with the fonts.
 * Images wait in a pending list, already premultiplied, until Pack places them on new pages; a
 * matching cache file skips decoding and packing. The first folder load is remembered, so the
 * pages can later be rebuilt at a finer resolution inside the same Texture objects, which keeps
 * existing sprite pointers good. Sets made with the default constructor also form a chain through
 * a static slot, whose newest member answers global lookups.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/assets/AtlasCache.h"
#include "engine/assets/AtlasPacker.h"
#include "engine/assets/FontSet.h"
#include "engine/data/ContentHash.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The renderer lets an opaque sprite hide what lies behind it.
bool FullyOpaque(const std::vector<uint8_t>& rgba) {
  // Starts at 3 to visit the alpha bytes alone. An empty buffer counts as not opaque.
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return !rgba.empty();
}

// A function-local static, so the slot exists before its first use, even from another static's
// constructor.
Assets*& CurrentSlot() {
  static Assets* current = nullptr;
  return current;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // Opening at the end makes tellg give the file size, so the buffer is allocated once. An empty
  // file gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw DataError(path, "", "cannot read file");
  const std::streamoff size = in.tellg();
  if (size < 0) throw DataError(path, "", "cannot read file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw DataError(path, "", "cannot read file");
  return bytes;
}

float PositiveNumber(const nlohmann::json& v, const std::string& file, const std::string& pointer) {
  if (!v.is_number() || v.get<double>() <= 0.0)
    throw DataError(file, pointer, "expected a positive number");
  return v.get<float>();
}
}  // namespace

// Works in place and leaves alpha alone. Adding 127 rounds to nearest: colour 200 at alpha 127
// gives (25400 + 127) / 255 = 100, where plain division would give 99. A second pass would darken
// translucent pixels again, so each image goes through here once, before Queue.
void PremultiplyAlpha(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

// Averages each 2x2 block into one pixel. Because the colours are premultiplied, transparent
// pixels add no colour of their own to the average. The caller has to call Touch afterwards.
void HalvePage(Texture& page) {
  const int w = std::max(1, page.width / 2), h = std::max(1, page.height / 2);
  // A side of 1 pixel stays 1 and is sampled once, so no read leaves the page. With an odd side
  // the last row or column is dropped: width 5 becomes 2, made from columns 0 to 3.
  const int sx = page.width > 1 ? 2 : 1, sy = page.height > 1 ? 2 : 1;
  const unsigned n = static_cast<unsigned>(sx * sy);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  const size_t stride = static_cast<size_t>(page.width) * 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* a = page.pixels.data() + static_cast<size_t>(y * sy) * stride + x * sx * 4;
      uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 4;
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int dy = 0; dy < sy; ++dy)
          for (int dx = 0; dx < sx; ++dx) sum += a[dy * stride + dx * 4 + c];
        // Half the sample count is added to round to nearest: 255, 255, 0, 0 sum to 510, and (510
        // + 2) / 4 gives 128.
        o[c] = static_cast<uint8_t>((sum + n / 2) / n);
      }
    }
  }
  page.width = w;
  page.height = h;
  page.pixels = std::move(out);
}

// Before a folder has been loaded this just sets the resolution for later loads. Afterwards it can
// only make the pages finer, by packing the remembered folder again into a scratch set and taking
// over its pages. On a reported failure this set keeps its pages and its reduction.
CacheReport Assets::SetAtlasReduction(int halvings) {
  halvings = std::clamp(halvings, 0, 1);
  if (!folderLoad_) {
    reduction_ = halvings;
    return {};
  }
  // Asking for the present resolution or a coarser one changes nothing and gives an empty report.
  if (halvings >= reduction_) return {};
  const std::string kept = "the atlas pages stay at their resolution: ";
  // The Scratch constructor leaves the current slot alone, so lookups made meanwhile still reach
  // this set.
  Assets scratch{Scratch{}};
  scratch.reduction_ = halvings;
  CacheReport packed;
  try {
    packed = scratch.LoadSprites(
        folderLoad_->folder,
        folderLoad_->cacheFolder.empty() ? "" : folderLoad_->cacheFolder + CacheFileName(halvings));
  } catch (const DataError& e) {
    return {kept + e.what(), false};
  }
  if (const std::string problem = TakePages(scratch); !problem.empty())
    return {kept + problem, false};
  // Stored after TakePages has succeeded, because TakePages compares page sizes using the old
  // value.
  reduction_ = halvings;
  const std::string resolution = halvings == 0 ? "full" : "half";
  return {"atlas pages brought to " + resolution + " resolution; " +
              (packed.line.empty() ? "sprites packed" : packed.line),
          packed.routine};
}

// Checks everything first and changes pages last, so a returned problem means this set is
// untouched. An empty string means success. The checks matter because the sprites here keep their
// own uv and page, which fit the new pixels only if the packing came out the same.
std::string Assets::TakePages(Assets& scratch) {
  const FolderLoad& f = *folderLoad_;
  const std::string changed = "the sprite files changed since they were loaded";
  if (scratch.textures_.size() != f.pageCount)
    return changed + " (" + std::to_string(scratch.textures_.size()) + " pages now, " +
           std::to_string(f.pageCount) + " then)";
  // The two sets have different Texture objects, so pages are compared by their position within
  // the load.
  std::map<const Texture*, size_t> ours, theirs;
  for (size_t i = 0; i < f.pageCount; ++i) {
    ours[textures_[f.firstPage + i].get()] = i;
    theirs[scratch.textures_[i].get()] = i;
    glm::ivec2 size(scratch.textures_[i]->width, scratch.textures_[i]->height);
    // Shrinks the scratch size by the same rule as HalvePage: going from reduction 1 to 0, a new
    // 1024x512 page must match a present one of 512x256.
    for (int k = scratch.reduction_; k < reduction_; ++k) size = glm::max(size / 2, glm::ivec2(1));
    if (size != glm::ivec2(textures_[f.firstPage + i]->width, textures_[f.firstPage + i]->height))
      return changed + " (page " + std::to_string(i) + " has another size)";
  }
  size_t onPages = 0;
  // Counts just the sprites on the remembered pages, since other images may have been added on
  // pages of their own. Equal counts, together with finding every new name below, also rule out
  // removed sprites.
  for (const auto& entry : sprites_) onPages += ours.count(entry.second.texture);
  if (onPages != scratch.sprites_.size())
    return changed + " (" + std::to_string(scratch.sprites_.size()) + " sprites now, " +
           std::to_string(onPages) + " then)";
  for (const auto& [name, next] : scratch.sprites_) {
    auto now = sprites_.find(name);
    auto page = now == sprites_.end() ? ours.end() : ours.find(now->second.texture);
    // These values can be compared across resolutions: uv is a fraction of the page and pixelSize
    // is the size before halving.
    if (page == ours.end() || page->second != theirs.at(next.texture) ||
        now->second.uv != next.uv || now->second.pixelSize != next.pixelSize ||
        now->second.pixelsPerUnit != next.pixelsPerUnit || now->second.pivot != next.pivot ||
        now->second.opaque != next.opaque)
      return changed + " ('" + name + "' is new or elsewhere)";
  }
  for (size_t i = 0; i < f.pageCount; ++i) {
    // The Texture object stays and its contents are replaced, so sprites pointing at it need no
    // update.
    Texture& page = *textures_[f.firstPage + i];
    Texture& next = *scratch.textures_[i];
    page.width = next.width;
    page.height = next.height;
    page.pixels = std::move(next.pixels);
    page.Touch();
  }
  return "";
}

// The leading slash lets callers append the name straight to a cache folder.
std::string Assets::CacheFileName(int halvings) {
  // Each resolution keeps its own file, so programs that load the atlas at different ones (the
  // simulator and a small window) do not keep replacing each other's cache.
  return halvings == 0 ? "/atlas.cache" : "/atlas-half.cache";
}

// The previous set is saved before the slot is overwritten, so sets destroyed in reverse order of
// construction hand the slot back step by step.
Assets::Assets() : previous_(CurrentSlot()) { CurrentSlot() = this; }

Assets::Assets(Scratch) {}

Assets::~Assets() {
  // A scratch set, or one that a newer set has covered, leaves the slot as it is.
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

Assets* Assets::Current() { return CurrentSlot(); }

CacheReport Assets::Load(const std::string& root, const std::string& cacheFolder) {
  // Read before LoadSprites, which fills folderLoad_ itself. The cache folder is then noted only
  // for the load that this call made the remembered one.
  const bool first = !folderLoad_;
  CacheReport report = LoadSprites(
      root + "/sprites", cacheFolder.empty() ? "" : cacheFolder + CacheFileName(reduction_));
  if (first && folderLoad_) folderLoad_->cacheFolder = cacheFolder;
  LoadFonts({root + "/fonts/latin.ttf", root + "/fonts/cjk.ttf"});
  return report;
}

// Reads and hashes all sources, then either adopts a matching cache or decodes, queues and packs.
// Throws DataError when the folder, a PNG or the metadata cannot be used; a cache that cannot be
// read or written only changes the report.
CacheReport Assets::LoadSprites(const std::string& spritesFolder, const std::string& cacheFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(spritesFolder, ec))
    throw DataError(spritesFolder, "",
                    "cannot read the sprite folder (is the `assets` target built?)");
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(spritesFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".png") files.push_back(it->path());
  }
  if (ec) throw DataError(spritesFolder, "", "cannot read the sprite folder: " + ec.message());
  // Directory iteration has no fixed order. Sorting gives the same files the same key and the same
  // packing order, which TakePages also relies on.
  std::sort(files.begin(), files.end());

  // The cache is keyed by every byte the atlas is made from, so an edited, added or removed
  // sprite (or a changed packer) makes a new one.
  std::vector<std::vector<uint8_t>> sources;
  ContentHash key;
  key.AddNumber(kPadding);
  key.AddNumber(kMaxAtlasSize);
  key.AddNumber(reduction_);
  for (const fs::path& file : files) {
    // The bytes are kept for decoding below, so the key describes the very PNG data that gets
    // packed, even if a file changes in between.
    sources.push_back(ReadBytes(file.string()));
    // The path is relative to the folder, so moving the whole folder keeps the key, while renaming
    // a sprite changes it.
    key.Add(file.lexically_relative(spritesFolder).generic_string());
    key.AddNumber(sources.back().size());
    key.Add(sources.back().data(), sources.back().size());
  }
  const std::string metadata = spritesFolder + "/sprites.json";
  const bool hasMetadata = fs::exists(metadata, ec);
  if (hasMetadata) {
    const std::vector<uint8_t> bytes = ReadBytes(metadata);
    key.AddNumber(bytes.size());
    key.Add(bytes.data(), bytes.size());
  }
  // Only a set's first load is cached (the cache holds whole pages) and remembered.
  const bool firstLoad = sprites_.empty() && pending_.empty();
  const size_t firstPage = textures_.size();
  // Must run after the new pages are in textures_, because it counts them from firstPage. With 2
  // textures added earlier and 3 pages loaded, it records first page 2 and count 3.
  const auto remember = [&] {
    if (firstLoad)
      folderLoad_ = FolderLoad{spritesFolder, "", firstPage, textures_.size() - firstPage};
  };
  const bool cached = !cacheFile.empty() && firstLoad;
  std::string problem;
  if (cached) {
    AtlasCache cache;
    if (cache.Read(cacheFile, key.Digest(), problem)) {
      Adopt(std::move(cache));
      remember();
      return {"sprites read from the atlas cache " + cacheFile, true};
    }
  }

  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = files[i].string();
    const std::vector<uint8_t>& bytes = sources[i];
    int w = 0, h = 0, channels = 0;
    uint8_t* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr)
      throw DataError(path, "", std::string("cannot read PNG: ") + stbi_failure_reason());
    PendingImage image;
    // The name is the relative path without its extension, so "enemies/boss.png" becomes
    // "enemies/boss". Metadata entries must use this form.
    image.name = files[i].lexically_relative(spritesFolder).replace_extension().generic_string();
    image.size = glm::ivec2(w, h);
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    PremultiplyAlpha(image.rgba);
    image.source = path;
    Queue(std::move(image));
  }
  // Frees the encoded files before Pack allocates the pages.
  std::vector<std::vector<uint8_t>>().swap(sources);
  // Has to come between queueing and packing: it edits the pending images, and Pack copies their
  // settings into the sprites and clears the list.
  if (hasMetadata) ApplyMetadata(metadata);
  Pack();
  remember();
  if (!cached) return {};
  std::string written;
  if (!Snapshot().Write(cacheFile, key.Digest(), written))
    return {"sprites packed; the atlas cache cannot be written: " + written, false};
  // A first run without a cache file is reported as routine; any other reason for rejecting the
  // cache is not.
  if (problem == "not made yet")
    return {"sprites packed into a new atlas cache " + cacheFile, true};
  return {
      "the atlas cache " + cacheFile + " was " + problem + ": ignored, packed anew and rewritten",
      false};
}

// Pages point at this set's pixels instead of copying them, so the snapshot is usable only while
// these textures live and stay unchanged.
AtlasCache Assets::Snapshot() const {
  AtlasCache cache;
  std::map<const Texture*, uint32_t> pageOf;
  for (const auto& texture : textures_) {
    pageOf[texture.get()] = static_cast<uint32_t>(cache.pages.size());
    cache.pages.push_back({texture->width, texture->height, {}, &texture->pixels});
  }
  for (const auto& [name, sprite] : sprites_) {
    auto page = pageOf.find(sprite.texture);
    if (page == pageOf.end()) continue;
    cache.sprites.push_back({name, page->second, sprite.uv, sprite.pixelSize, sprite.pixelsPerUnit,
                             sprite.pivot, sprite.opaque});
  }
  return cache;
}

// The cached pages already have the right reduction, as it is part of the key, so nothing is
// halved here.
void Assets::Adopt(AtlasCache cache) {
  const size_t firstPage = textures_.size();
  for (AtlasCache::Page& p : cache.pages) {
    auto page = std::make_unique<Texture>();
    page->width = p.width;
    page->height = p.height;
    page->pixels = std::move(p.pixels);
    page->fixed = true;
    page->Touch();
    textures_.push_back(std::move(page));
  }
  for (AtlasCache::Entry& e : cache.sprites) {
    Sprite sprite;
    sprite.name = e.name;
    // Page numbers in the cache start at 0 and are shifted past the textures this set already
    // holds.
    sprite.texture = textures_[firstPage + e.page].get();
    sprite.uv = e.uv;
    sprite.pixelSize = e.pixelSize;
    sprite.pixelsPerUnit = e.pixelsPerUnit;
    sprite.pivot = e.pivot;
    sprite.opaque = e.opaque;
    sprites_.emplace(std::move(e.name), std::move(sprite));
  }
}

// An entry must name an image still pending; one for an unknown or already packed sprite throws.
// Entries handled before a throw keep their effect on the pending images.
void Assets::ApplyMetadata(const std::string& file) {
  const nlohmann::json doc = ReadJsonFile(file);
  if (!doc.is_object()) throw DataError(file, "", "expected an object of sprite names");
  for (const auto& [name, entry] : doc.items()) {
    // Appending rather than "/" + key keeps GCC 12's -O3 -Wrestrict false positive away.
    std::string pointer = "/";
    pointer += EscapePointerKey(name);
    // Named once more: clang 14 (the fuzz build) cannot capture a structured binding.
    const std::string& spriteName = name;
    auto image = std::find_if(pending_.begin(), pending_.end(),
                              [&](const PendingImage& p) { return p.name == spriteName; });
    if (image == pending_.end()) throw DataError(file, pointer, "no sprite named '" + name + "'");
    if (!entry.is_object()) throw DataError(file, pointer, "expected an object");
    float scale = 1.0f;
    for (const auto& [key, value] : entry.items()) {
      std::string at = pointer;
      at += '/';
      at += EscapePointerKey(key);
      if (key == "pixelsPerUnit") {
        image->settings.pixelsPerUnit = PositiveNumber(value, file, at);
      } else if (key == "scale") {
        scale = PositiveNumber(value, file, at);
      } else if (key == "pivot") {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number())
          throw DataError(file, at, "expected [x, y]");
        image->settings.pivot = glm::vec2(value[0].get<float>(), value[1].get<float>());
      } else {
        throw DataError(file, at, "unknown key (expected pixelsPerUnit, pivot or scale)");
      }
    }
    // Applied after all keys are read, so their order does not matter: pixelsPerUnit 100 with
    // scale 2 gives 200 either way. Without pixelsPerUnit, the image's default is scaled.
    image->settings.pixelsPerUnit *= scale;
  }
}

// Names must be unique among both packed and pending sprites, because Pack's emplace would
// silently drop a second one.
void Assets::Queue(PendingImage image) {
  if (sprites_.count(image.name) != 0 ||
      std::any_of(pending_.begin(), pending_.end(),
                  [&](const PendingImage& p) { return p.name == image.name; }))
    throw DataError(image.source.empty() ? image.name : image.source, "",
                    "a sprite named '" + image.name + "' exists already");
  // Padding is needed on both sides, so the largest image is smaller than the page by twice that
  // amount.
  const int limit = kMaxAtlasSize - 2 * kPadding;
  if (image.size.x > limit || image.size.y > limit)
    throw DataError(
        image.source.empty() ? image.name : image.source, "",
        "sprite of " + std::to_string(image.size.x) + "x" + std::to_string(image.size.y) +
            " pixels is larger than an atlas page allows (" + std::to_string(limit) + ")");
  pending_.push_back(std::move(image));
}

// Takes straight alpha and premultiplies its own copy. The sprite cannot be found by name until
// Pack has run.
void Assets::AddImage(const std::string& name, int width, int height,
                      const std::vector<uint8_t>& straightRgba, const SpriteSettings& settings) {
  if (width <= 0 || height <= 0 || straightRgba.size() != static_cast<size_t>(width) * height * 4)
    throw std::invalid_argument("Assets::AddImage: '" + name + "' needs width * height * 4 bytes");
  PendingImage image;
  image.name = name;
  image.size = glm::ivec2(width, height);
  image.rgba = straightRgba;
  PremultiplyAlpha(image.rgba);
  image.settings = settings;
  Queue(std::move(image));
}

// Places all pending images on new pages; existing pages are not filled further. With nothing
// pending it adds no page.
void Assets::Pack() {
  if (pending_.empty()) return;
  std::vector<glm::ivec2> sizes;
  for (const PendingImage& p : pending_) sizes.push_back(p.size);
  const AtlasPacker packer(kPadding, kMaxAtlasSize);
  const AtlasPacker::Result placed = packer.Place(sizes);

  const size_t firstPage = textures_.size();
  for (const glm::ivec2 size : placed.pageSizes) {
    auto page = std::make_unique<Texture>();
    page->width = size.x;
    page->height = size.y;
    page->pixels.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
    page->fixed = true;
    textures_.push_back(std::move(page));
  }
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingImage& image = pending_[i];
    const AtlasPacker::Placement& at = placed.placements[i];
    // placements runs parallel to pending_, and its page numbers count from this call's first new
    // page.
    Texture& page = *textures_[firstPage + static_cast<size_t>(at.page)];
    AtlasPacker::Blit(page, image.rgba.data(), image.size, at.position, kPadding);
    Sprite sprite;
    sprite.name = image.name;
    sprite.texture = &page;
    const glm::vec2 pageSize(page.width, page.height);
    // Worked out before any halving, but as fractions they hold at both resolutions. A 64x32 image
    // at (128, 256) on a 1024x1024 page gets (0.125, 0.25, 0.1875, 0.28125).
    sprite.uv = glm::vec4(glm::vec2(at.position) / pageSize,
                          glm::vec2(at.position + image.size) / pageSize);
    sprite.pixelSize = glm::vec2(image.size);
    sprite.pixelsPerUnit = image.settings.pixelsPerUnit;
    sprite.pivot = image.settings.pivot;
    sprite.opaque = FullyOpaque(image.rgba);
    sprites_.emplace(image.name, std::move(sprite));
  }
  for (size_t p = firstPage; p < textures_.size(); ++p) {
    // Halving waits until every image is on its page, and Touch follows once size and pixels are
    // final.
    for (int i = 0; i < reduction_; ++i) HalvePage(*textures_[p]);
    textures_[p]->Touch();
  }
  pending_.clear();
}

// Each texture has its own heap allocation, so the returned reference survives later growth of the
// vector.
Texture& Assets::AddTexture(Texture texture) {
  textures_.push_back(std::make_unique<Texture>(std::move(texture)));
  return *textures_.back();
}

const Sprite& Assets::AddSprite(Sprite sprite) {
  if (sprites_.count(sprite.name) != 0 ||
      std::any_of(pending_.begin(), pending_.end(),
                  [&](const PendingImage& p) { return p.name == sprite.name; }))
    throw std::invalid_argument("Assets::AddSprite: a sprite named '" + sprite.name +
                                "' exists already");
  // Copied first, so the key does not depend on a sprite that is being moved from.
  const std::string name = sprite.name;
  return sprites_.emplace(name, std::move(sprite)).first->second;
}

const Sprite* Assets::FindSprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Assets::SpriteNames() const {
  std::vector<std::string> names;
  for (const auto& entry : sprites_) names.push_back(entry.first);
  return names;
}

// Replaces the whole font set. The new one is completed first, so if AddFont throws, the old fonts
// stay in use.
void Assets::LoadFonts(const std::vector<std::string>& fontPaths) {
  auto fonts = std::make_unique<FontSet>();
  for (const std::string& path : fontPaths) fonts->AddFont(path);
  fonts_ = std::move(fonts);
}

// Null can mean either that no set is current or that the current one lacks the name; older sets
// in the chain are not searched.
const Sprite* AssetLookup<Sprite>::Find(const std::string& name) {
  const Assets* assets = Assets::Current();
  return assets == nullptr ? nullptr : assets->FindSprite(name);
}

}  // namespace engine
