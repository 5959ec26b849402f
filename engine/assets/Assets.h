#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace engine {

class FontSet;
struct AtlasCache;
struct Texture;

// How one sprite sits in the world; sprites.json holds these per sprite name.
struct SpriteSettings {
  float pixelsPerUnit = 100.0f;
  glm::vec2 pivot{0.5f, 0.5f};
};

// What a load did with its cache: a line for the log, and whether that is the usual (the
// cache was read, or written for the first time) or a fault worth showing (a damaged or stale
// cache, one that cannot be written). Empty without a cache.
struct CacheReport {
  std::string line;
  bool routine = true;
};

// The current set of sprites, atlas textures and fonts. Like Engine it nests: the constructor
// makes the new set current and the destructor gives the previous one back. Sprites never move
// once added, so a SpriteRef may keep the pointer for as long as the set lives.
//
// Loading reads the build's asset folder (see AssetPaths): every PNG under sprites/ becomes a
// sprite named by its path without the extension ("ship/player"), premultiplied on load and
// packed into atlas pages with a border of repeated edge pixels, so linear filtering never
// pulls in a neighbour. sprites/sprites.json, when present, maps names to pixelsPerUnit, pivot
// and the build's raster scale:
//   { "ship/player": { "pixelsPerUnit": 100, "pivot": [0.5, 0.55], "scale": 2 } }
// pixelsPerUnit counts SVG pixels, so a raster scale makes a sprite sharper, never bigger.
class Assets {
 public:
  static constexpr int kPadding = 2;
  static constexpr int kMaxAtlasSize = 2048;

  Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;
  ~Assets();

  // The innermost live set, or null.
  static Assets* Current();

  // How many times the atlas pages are halved (box-filtered) as they are packed: 0 keeps the
  // art's resolution, 1 halves it, for a screen that draws every sprite at half its pixel size
  // or less (a 540x960 window shows the 1080x1920 art). Sprite sizes, pivots and UVs are the
  // same either way; only the pages shrink, with the memory every copy of them takes. More than
  // one halving would eat the border between sprites, so 1 is the most.
  //
  // Set before loading, it is the resolution the load packs at. After a load, a smaller number
  // (a screen that has grown) brings the sprite folder's pages (the set's first LoadSprites) to
  // that resolution in the same Texture objects: from that resolution's atlas cache when Load
  // was given a cache folder and the file there is sound, else packed from the sprite files
  // again (and that cache written). Every sprite keeps its texture, UVs, size and pivot, so
  // nothing that points at a sprite or a page changes; each page's version moves, so a renderer
  // uploads it again (CPU pixels are back until a renderer releases them). A larger number
  // after a load keeps the sharper pages. Pages packed from images added in memory keep the
  // resolution they were packed at: their source pixels are not kept.
  //
  // The report says what a change after a load did. When the sprite files cannot be read, or
  // no longer give the pages they gave (edited since the load), the pages stay as they were,
  // atlasReduction() does not change and the report is a fault naming the reason.
  CacheReport SetAtlasReduction(int halvings);
  int atlasReduction() const { return reduction_; }

  // Sprites of root/sprites and the fonts root/fonts/latin.ttf and root/fonts/cjk.ttf; with a
  // cache folder the packed atlas is kept there as atlas.cache (atlas-half.cache when halved).
  CacheReport Load(const std::string& root, const std::string& cacheFolder = "");
  // Every PNG under the folder, with its sprites.json, packed. A file that cannot be read is a
  // DataError naming it. With a cache file (and nothing loaded yet) the atlas comes from it
  // when it was made from exactly these files and is whole (see AtlasCache); otherwise the
  // sprites are packed and the cache written anew; the report says which happened and why.
  CacheReport LoadSprites(const std::string& spritesFolder, const std::string& cacheFile = "");
  // Fonts in fallback order: each character comes from the first font that has it. Replaces
  // earlier fonts and their glyph pages, so it belongs at start-up, before any text is laid out.
  void LoadFonts(const std::vector<std::string>& fontPaths);

  // In memory, for tests and generated art: a straight-alpha RGBA8 image (rows from the top),
  // premultiplied now and packed at the next Pack().
  void AddImage(const std::string& name, int width, int height,
                const std::vector<uint8_t>& straightRgba, const SpriteSettings& settings = {});
  // Packs the images added since the last Pack into new atlas pages; earlier sprites stay put.
  void Pack();
  // A texture the set keeps alive, and a sprite on any texture that outlives the set.
  Texture& AddTexture(Texture texture);
  const Sprite& AddSprite(Sprite sprite);

  const Sprite* FindSprite(const std::string& name) const;
  std::vector<std::string> SpriteNames() const;  // sorted
  // Atlas pages and added textures, in the order they were made.
  const std::vector<std::unique_ptr<Texture>>& textures() const { return textures_; }
  // Null until fonts are loaded.
  FontSet* fonts() { return fonts_.get(); }
  const FontSet* fonts() const { return fonts_.get(); }

 private:
  // The sprite folder the set's pages came from, for bringing them in again at another
  // resolution.
  struct FolderLoad {
    std::string folder;
    std::string cacheFolder;  // Load's, or empty
    size_t firstPage = 0;
    size_t pageCount = 0;
  };
  // A scratch set for packing at another resolution: it never becomes the current set.
  struct Scratch {};
  explicit Assets(Scratch);

  static std::string CacheFileName(int halvings);
  // Moves the scratch set's pages into the folder's pages when they hold the same sprites at
  // the same places; else the reason, and nothing moves.
  std::string TakePages(Assets& scratch);

  struct PendingImage {
    std::string name;
    glm::ivec2 size;
    std::vector<uint8_t> rgba;  // premultiplied
    SpriteSettings settings;
    std::string source;  // file for messages, or empty
  };
  // The packed pages and sprites as a cache holds them, and back.
  AtlasCache Snapshot() const;
  void Adopt(AtlasCache cache);
  // Applies sprites.json to the pending images; throws DataError on a bad entry.
  void ApplyMetadata(const std::string& file);
  void Queue(PendingImage image);

  std::map<std::string, Sprite> sprites_;
  std::vector<PendingImage> pending_;
  std::vector<std::unique_ptr<Texture>> textures_;
  std::unique_ptr<FontSet> fonts_;
  Assets* previous_ = nullptr;
  int reduction_ = 0;
  std::optional<FolderLoad> folderLoad_;
};

// Halves an RGBA8 page in each direction with a side above 1, each pixel the rounded mean of
// the two or four it replaces.
void HalvePage(Texture& page);

// Premultiplies straight RGBA8 pixels in place (each colour channel times alpha / 255, rounded).
void PremultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace engine
