/*
 * Tests the path from image and font files to what gets drawn: packing sprites into atlas pages,
 * caching and halving those pages, loading folders, laying out text and rasterising glyphs. The
 * atlas tests generate images with known pixels and compare the packed pages byte by byte. The
 * file tests write a folder per test, damage or change it, and check both the report or error and
 * the resulting asset set. The text tests measure words with the loaded fonts and derive box
 * widths from them. The last group runs only when a built asset folder is defined.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/assets/Assets.h"
#include "engine/assets/AtlasPacker.h"
#include "engine/assets/FontSet.h"
#include "engine/assets/GlyphAtlas.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/Utf8.h"
#include "engine/core/Random.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/render/Texture.h"

using engine::Assets;
using engine::DataError;
using engine::FontSet;
using engine::GlyphQuad;
using engine::LayoutText;
using engine::TextAnchor;
using engine::TextLayoutResult;
using engine::TextLayoutSettings;
using engine::Texture;
namespace fs = std::filesystem;

namespace {

// Both fonts are read from their system paths, so the tests that load them need these files
// installed. The Latin font is put first wherever both are loaded.
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// A folder of its own per test: ctest runs the tests of this file in parallel processes.
fs::path TestFolder() {
  // Suite and test name together make the path unique within this program.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path p = fs::temp_directory_path() / "velmaric-assets-test" /
               (std::string(info->test_suite_name()) + "." + info->name());
  // Clears what an earlier run or an earlier call in the same test left behind, so a second call
  // gives an empty folder and invalidates paths written under the first.
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps every byte as given, which the damaged cache contents rely on. The temporary
  // stream closes at the end of the statement, so the file is complete before anyone reads it.
  std::ofstream(path, std::ios::binary) << text;
}

void WritePng(const fs::path& path, int w, int h, const std::vector<uint8_t>& rgba) {
  fs::create_directories(path.parent_path());
  // The last argument is the row stride: rows are packed tightly at four bytes per pixel. A failed
  // assertion returns from this helper only, and the calling test goes on.
  ASSERT_NE(stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4), 0);
}

// Every pixel different, so a wrong offset or a flipped row shows.
std::vector<uint8_t> Pattern(int w, int h, uint8_t tag) {
  // Widening the first factor makes the whole product a size_t and not an int.
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
      // 7 and 13 are odd, so the byte values repeat only after 256 columns or rows, more than the
      // images made here have.
      px[0] = static_cast<uint8_t>(x * 7 + tag);
      px[1] = static_cast<uint8_t>(y * 13);
      px[2] = tag;
      // Full opacity means that premultiplying changes nothing, so packed pixels can be compared
      // directly with this source.
      px[3] = 255;
    }
  return p;
}

// Points at the four bytes of one texel, with row 0 first in memory. There is no range check, so x
// and y must lie inside the page, and the pointer is valid only while the pixel vector is
// unchanged.
const uint8_t* PixelAt(const Texture& t, int x, int y) {
  return &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
}

// The sprite's rectangle in page pixels: x0, y0, x1, y1.
glm::ivec4 PixelRect(const engine::Sprite& s) {
  // UVs are fractions of the page, and multiplying back may land just below a whole number;
  // rounding recovers the texel where truncation could lose one.
  const glm::vec2 page(s.texture->width, s.texture->height);
  return glm::ivec4(glm::round(glm::vec2(s.uv.x, s.uv.y) * page),
                    glm::round(glm::vec2(s.uv.z, s.uv.w) * page));
}

}  // namespace

// --- atlas ------------------------------------------------------------------------------------

TEST(AtlasTest, ManySpritesGetDisjointPaddedRectanglesInsideTheirPages) {
  Assets assets;
  // The seed is fixed, so every run packs the same 150 sizes and a failure can be repeated.
  engine::RandomStream random(11);
  std::vector<std::string> names;
  for (int i = 0; i < 150; ++i) {
    const int w = random.Range(1, 160), h = random.Range(1, 160);
    names.push_back("s" + std::to_string(i));
    // The index serves as the tag, so a sprite that shows another one's pixels fails the
    // comparison below. 150 values fit in the byte.
    assets.AddImage(names.back(), w, h, Pattern(w, h, static_cast<uint8_t>(i)));
  }
  // Images are only collected until this call; the pages and the sprites' rectangles are looked up
  // after it.
  assets.Pack();

  const int pad = Assets::kPadding;
  std::vector<std::pair<const Texture*, glm::ivec4>> taken;  // with their borders
  for (size_t i = 0; i < names.size(); ++i) {
    const engine::Sprite* s = assets.FindSprite(names[i]);
    ASSERT_NE(s, nullptr);
    const glm::ivec4 r = PixelRect(*s);
    const Texture& t = *s->texture;
    EXPECT_EQ(r.z - r.x, static_cast<int>(s->pixelSize.x));
    EXPECT_EQ(r.w - r.y, static_cast<int>(s->pixelSize.y));
    // The rectangle covers the image without its border, so it has to stay at least the padding
    // away from each page edge.
    EXPECT_GE(r.x, pad);
    EXPECT_GE(r.y, pad);
    EXPECT_LE(r.z, t.width - pad);
    EXPECT_LE(r.w, t.height - pad);
    const glm::ivec4 border(r.x - pad, r.y - pad, r.z + pad, r.w + pad);
    for (const auto& [page, other] : taken) {
      // Rectangles on different pages may have the same coordinates, so only sprites sharing a
      // texture are compared.
      if (page != &t) continue;
      // The right and bottom edges are exclusive, so touching counts as apart: a border ending at
      // x = 40 and one starting at 40 share no pixel. One separating side is enough.
      const bool apart =
          border.z <= other.x || other.z <= border.x || border.w <= other.y || other.w <= border.y;
      ASSERT_TRUE(apart) << names[i] << " overlaps the border of another sprite";
    }
    taken.emplace_back(&t, border);
    // The image lands whole and upright: its first row is the sprite's top row (v0).
    const int w = r.z - r.x;
    // The pattern depends only on size and tag, so it can be generated again here instead of
    // keeping 150 images.
    const std::vector<uint8_t> source = Pattern(w, r.w - r.y, static_cast<uint8_t>(i));
    for (int y = 0; y < r.w - r.y; ++y) {
      const auto row = source.begin() + static_cast<std::ptrdiff_t>(y) * w * 4;
      ASSERT_TRUE(std::equal(row, row + w * 4, PixelAt(t, r.x, r.y + y)))
          << names[i] << " row " << y;
    }
  }
  for (const auto& page : assets.textures()) {
    // Clearing the lowest set bit leaves zero only for a power of two: 1024 & 1023 is 0, while
    // 1000 & 999 is not.
    EXPECT_EQ(page->width & (page->width - 1), 0) << "page sides are powers of two";
    EXPECT_LE(page->width, Assets::kMaxAtlasSize);
  }
}

TEST(AtlasTest, PackerSpillsOntoNewPagesAndRejectsWhatCannotFit) {
  // A border of 2 pixels and pages of at most 128 by 128. Each 30 by 50 image therefore takes up
  // 34 by 54.
  const engine::AtlasPacker packer(2, 128);
  std::vector<glm::ivec2> sizes(40, glm::ivec2(30, 50));
  const engine::AtlasPacker::Result r = packer.Place(sizes);
  EXPECT_GE(r.pageSizes.size(), 4u);  // 40 * 34 * 54 pixels need at least four 128x128 pages
  for (const auto& p : r.placements) {
    ASSERT_GE(p.page, 0);
    const glm::ivec2 page = r.pageSizes[static_cast<size_t>(p.page)];
    // The position is the image's own corner inside its border, so the image plus the 2 pixels
    // beyond it must still end within the page.
    EXPECT_LE(p.position.x + 30 + 2, page.x);
    EXPECT_LE(p.position.y + 50 + 2, page.y);
  }
  // 125 alone would fit, but with 2 pixels of border on both sides it needs 129 and the page has
  // 128.
  EXPECT_THROW(packer.Place({glm::ivec2(125, 10)}), std::invalid_argument);
  // An empty image is refused too and does not get a zero-width placement.
  EXPECT_THROW(packer.Place({glm::ivec2(0, 10)}), std::invalid_argument);
}

TEST(AtlasTest, BordersRepeatTheEdgePixelsAndColoursArePremultiplied) {
  Assets assets;
  // 2x2: straight colours with different alphas.
  const std::vector<uint8_t> straight = {200, 100, 50,  128, 255, 255, 255, 0,  //
                                         255, 0,   128, 255, 10,  20,  30,  51};
  assets.AddImage("tile", 2, 2, straight);
  assets.Pack();
  const engine::Sprite& s = *assets.FindSprite("tile");
  const glm::ivec4 r = PixelRect(s);
  const Texture& t = *s.texture;
  // Each colour is multiplied by alpha / 255 and rounded: 200 * 128 / 255 is 100.4 and becomes
  // 100, and 10 * 51 / 255 is 2. White with alpha 0 becomes all zeros.
  const std::vector<std::vector<uint8_t>> premultiplied = {
      {100, 50, 25, 128}, {0, 0, 0, 0}, {255, 0, 128, 255}, {2, 4, 6, 51}};
  // The loops run beyond the 2 by 2 image on purpose, through the whole border on each side.
  for (int y = -Assets::kPadding; y < 2 + Assets::kPadding; ++y)
    for (int x = -Assets::kPadding; x < 2 + Assets::kPadding; ++x) {
      // Clamping finds the nearest image pixel: (-1, -1) expects the one at (0, 0), and (2, 0) the
      // one at (1, 0). Filtering at the sprite's edge then blends with its own colour and not with
      // a neighbour's.
      const auto& want =
          premultiplied[static_cast<size_t>(std::clamp(y, 0, 1) * 2 + std::clamp(x, 0, 1))];
      const uint8_t* got = PixelAt(t, r.x + x, r.y + y);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), got)) << "at " << x << "," << y;
    }
}

TEST(AtlasTest, AHalvedAtlasKeepsSpriteSizesAndUvsAndAveragesEachTwoByTwoBlock) {
  // A 4x2 image of two flat halves: left opaque red, right half-transparent blue.
  std::vector<uint8_t> straight;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::vector<uint8_t> px =
          x < 2 ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 0, 255, 128};
      straight.insert(straight.end(), px.begin(), px.end());
    }
  Assets full, half;
  // Set before packing, so this set is packed like the full one and its pages are then halved; the
  // sprite rectangles of the two sets can be compared directly.
  half.SetAtlasReduction(1);
  for (Assets* a : {&full, &half}) {
    a->AddImage("flag", 4, 2, straight);
    a->AddImage("dot", 1, 1, {255, 255, 255, 255});
    a->Pack();
  }
  for (const char* name : {"flag", "dot"}) {
    const engine::Sprite& f = *full.FindSprite(name);
    const engine::Sprite& h = *half.FindSprite(name);
    // UVs are fractions of a page, so halving both sides leaves them alone. The pixel and world
    // sizes still describe the full image, which keeps sprites the same size on screen.
    EXPECT_EQ(h.uv, f.uv) << name;
    EXPECT_EQ(h.pixelSize, f.pixelSize) << name;
    EXPECT_EQ(h.worldSize(), f.worldSize()) << name;
    EXPECT_EQ(h.texture->width * 2, f.texture->width) << name;
    EXPECT_EQ(h.texture->height * 2, f.texture->height) << name;
    EXPECT_EQ(h.texture->pixels.size(), f.texture->pixels.size() / 4) << name;
  }
  // Each half-size texel is the rounded mean of the four it replaces, premultiplied.
  const Texture& t = *full.FindSprite("flag")->texture;
  // Works on a copy, because the full page is still needed as the source of the expected averages.
  Texture halved = t;
  engine::HalvePage(halved);
  for (int y = 0; y < halved.height; ++y)
    for (int x = 0; x < halved.width; ++x)
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) sum += PixelAt(t, 2 * x + dx, 2 * y + dy)[c];
        // Adding 2 before dividing by 4 rounds halves up: a sum of 102 is 25.5 and gives 26, where
        // plain division would give 25.
        ASSERT_EQ(PixelAt(halved, x, y)[c], (sum + 2) / 4) << x << "," << y << " channel " << c;
      }
  // Where the flag lies, the halved page shows its two colours side by side.
  const glm::ivec4 r = PixelRect(*full.FindSprite("flag"));
  const Texture& h = *half.FindSprite("flag")->texture;
  // The two flat halves map onto whole 2 by 2 blocks only if the flag starts at even coordinates.
  // At an odd start a block would mix colours or border, so the check is skipped there.
  if (r.x % 2 == 0 && r.y % 2 == 0) {
    // The flag is 4 by 2, so it becomes two texels side by side. Blue with alpha 128 reads (0, 0,
    // 128, 128) because the page is premultiplied.
    const uint8_t* left = PixelAt(h, r.x / 2, r.y / 2);
    const uint8_t* right = PixelAt(h, r.x / 2 + 1, r.y / 2);
    EXPECT_EQ(std::vector<uint8_t>(left, left + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(right, right + 4), (std::vector<uint8_t>{0, 0, 128, 128}));
  }
  // A one-pixel-wide page halves only its other side.
  Texture column;
  column.width = 1;
  column.height = 2;
  column.pixels = {10, 20, 30, 40, 30, 40, 50, 61};
  engine::HalvePage(column);
  // A side of 1 stays 1 and never drops to 0. Each channel is then the mean of two texels, with
  // halves rounded up: (40 + 61) / 2 = 50.5 becomes 51.
  EXPECT_EQ(column.width, 1);
  EXPECT_EQ(column.height, 1);
  EXPECT_EQ(column.pixels, (std::vector<uint8_t>{20, 30, 40, 51}));
}

TEST(AtlasTest, SpritesResolveThroughTheInnermostAssetSet) {
  Assets outer;
  outer.AddImage("ship", 1, 1, {255, 255, 255, 255});
  outer.Pack();
  const engine::Sprite* outerShip = outer.FindSprite("ship");
  {
    // While this set exists it is the innermost one, and its ship hides the outer one of the same
    // name.
    Assets inner;
    // 4 by 4 texels of four bytes make the 64 bytes. The set owns the texture, and the sprite
    // below only points to it.
    Texture& texture = inner.AddTexture(Texture{4, 4, std::vector<uint8_t>(64, 255)});
    engine::Sprite own;
    own.name = "ship";
    own.texture = &texture;
    inner.AddSprite(own);
    engine::SpriteRef ref("ship");
    ASSERT_TRUE(ref.Resolve());
    EXPECT_EQ(ref->texture, &texture);
    // A name may occur once within a set; hiding works between sets only.
    EXPECT_THROW(inner.AddSprite(own), std::invalid_argument);
  }
  // The inner set is destroyed by now, so a fresh reference finds the outer sprite again.
  engine::SpriteRef ref("ship");
  ASSERT_TRUE(ref.Resolve());
  EXPECT_EQ(ref.get(), outerShip);
  // An unknown name is reported through the result and does not throw.
  EXPECT_FALSE(engine::SpriteRef("nothing").Resolve());
}

// --- files ------------------------------------------------------------------------------------

TEST(AssetFilesTest, SpriteFolderLoadsNamesByPathAndAppliesMetadata) {
  const fs::path root = TestFolder();
  // The path below the folder, without its extension, becomes the sprite's name: ship/player.
  WritePng(root / "ship" / "player.png", 8, 4, Pattern(8, 4, 1));
  WritePng(root / "dot.png", 3, 3, Pattern(3, 3, 2));
  // Only images become sprites; this text file must not appear among the names.
  WriteText(root / "notes.txt", "not a sprite");
  WriteText(root / "sprites.json",
            R"({"ship/player": {"pivot": [0.5, 0.25], "pixelsPerUnit": 50, "scale": 2}})");
  Assets assets;
  assets.LoadSprites(root.string());
  EXPECT_EQ(assets.SpriteNames(), (std::vector<std::string>{"dot", "ship/player"}));
  const engine::Sprite& ship = *assets.FindSprite("ship/player");
  EXPECT_EQ(ship.pixelSize, glm::vec2(8, 4));
  EXPECT_EQ(ship.pivot, glm::vec2(0.5f, 0.25f));
  // pixelsPerUnit counts SVG pixels: rasterised at twice the size, the sprite keeps its size.
  EXPECT_FLOAT_EQ(ship.pixelsPerUnit, 100.0f);
  // No metadata names the dot, so this 100 is the default. The ship arrives at the same number
  // another way, from 50 times its scale of 2.
  EXPECT_FLOAT_EQ(assets.FindSprite("dot")->pixelsPerUnit, 100.0f);
}

// What an asset set holds, for telling two loads apart: every sprite's placement and the pixels
// it shows.
struct Loaded {
  std::vector<std::string> names;
  std::vector<glm::vec4> uvs;
  std::vector<float> pixelsPerUnit;
  std::vector<bool> opaque;
  std::vector<std::vector<uint8_t>> pages;
  // Compares all members, so a field added later takes part in every comparison without further
  // work.
  bool operator==(const Loaded&) const = default;
};

// Entry i of each sprite vector belongs to name i. The names come from the set itself, so the
// lookups are used without a null check.
Loaded Describe(const Assets& assets) {
  Loaded l;
  l.names = assets.SpriteNames();
  for (const std::string& n : l.names) {
    l.uvs.push_back(assets.FindSprite(n)->uv);
    l.pixelsPerUnit.push_back(assets.FindSprite(n)->pixelsPerUnit);
    l.opaque.push_back(assets.FindSprite(n)->opaque);
  }
  // Whole pages are copied, borders and gaps included, so a difference anywhere in a page makes
  // two sets unequal.
  for (const auto& page : assets.textures()) l.pages.push_back(page->pixels);
  return l;
}

TEST(AssetFilesTest, TheAtlasCacheGivesTheSameSetAndIsRebuiltWhenDamagedOrStale) {
  const fs::path root = TestFolder();
  const fs::path sprites = root / "sprites";
  WritePng(sprites / "ship" / "player.png", 8, 4, Pattern(8, 4, 1));
  WritePng(sprites / "dot.png", 3, 3, Pattern(3, 3, 2));
  WriteText(sprites / "sprites.json", R"({"dot": {"pixelsPerUnit": 50}})");
  const std::string cache = (root / "cache" / "atlas.cache").string();

  // Loading without a cache gives the reference that every cached, damaged and rebuilt set below
  // is compared with.
  Assets plain;
  EXPECT_EQ(plain.LoadSprites(sprites.string()).line, "") << "no cache asked for";
  const Loaded expected = Describe(plain);
  {
    Assets first;
    const engine::CacheReport made = first.LoadSprites(sprites.string(), cache);
    EXPECT_NE(made.line.find("new atlas cache"), std::string::npos);
    EXPECT_TRUE(made.routine);
    EXPECT_EQ(Describe(first), expected);
  }
  ASSERT_TRUE(fs::exists(cache));
  // Kept to show later that a damaged cache is replaced by a complete file of the same length.
  const uintmax_t size = fs::file_size(cache);
  {
    Assets again;
    const engine::CacheReport read = again.LoadSprites(sprites.string(), cache);
    EXPECT_NE(read.line.find("read from the atlas cache"), std::string::npos);
    EXPECT_TRUE(read.routine);
    EXPECT_EQ(Describe(again), expected) << "the cached set is the packed one";
    // An opaque sprite read from the cache still hides what lies behind it.
    EXPECT_TRUE(again.FindSprite("ship/player")->opaque);
    // Checked separately, since Describe does not record this flag.
    EXPECT_TRUE(again.textures()[0]->fixed);
  }

  // Holds the intact bytes, so each kind of damage is applied to a good cache and not to the
  // result of the previous case.
  const std::string good = [&] {
    std::ifstream in(cache, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> change;
    const char* reported;
  } damages[] = {
      {"a flipped pixel",
       [](std::string b) {
         // Flips one bit in the middle and keeps the length, so the size checks pass and only the
         // hash can notice.
         b[b.size() / 2] ^= 0x40;
         return b;
       },
       "do not match their hash"},
      {"cut short", [](std::string b) { return b.substr(0, b.size() - 7); }, "shorter"},
      {"a header only", [](std::string b) { return b.substr(0, 20); }, "shorter than its header"},
      {"another kind of file", [](std::string) { return std::string(64, 'x'); }, "not a cache"},
      {"bytes after the end", [](std::string b) { return b + "!"; }, "longer"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Replaces the whole file; the loads in this loop have rewritten the cache by the time the
    // next case starts.
    WriteText(cache, d.change(good));
    Assets damaged;
    const engine::CacheReport report = damaged.LoadSprites(sprites.string(), cache);
    EXPECT_NE(report.line.find(d.reported), std::string::npos) << report.line;
    // Damage is not an error for the caller: the sprites are packed from their files, the cache is
    // replaced and the load succeeds.
    EXPECT_NE(report.line.find("packed anew and rewritten"), std::string::npos) << report.line;
    // Unlike a first build or a plain read, a damaged cache is not reported as routine.
    EXPECT_FALSE(report.routine);
    EXPECT_EQ(Describe(damaged), expected);
    EXPECT_EQ(fs::file_size(cache), size) << "written whole again";
  }

  // A changed sprite makes the cache stale: it is packed from the new files.
  WritePng(sprites / "dot.png", 5, 3, Pattern(5, 3, 4));
  // The cache bytes are intact this time; only the source image has changed, so the load has to
  // compare the cache with the files it was made from.
  Assets changed;
  EXPECT_NE(changed.LoadSprites(sprites.string(), cache).line.find("made from other sources"),
            std::string::npos);
  EXPECT_EQ(changed.FindSprite("dot")->pixelSize, glm::vec2(5, 3));
  // The stale load must also have written its result: this one reads the cache and gets the new
  // set, not the old one.
  Assets reread;
  EXPECT_NE(reread.LoadSprites(sprites.string(), cache).line.find("read from"), std::string::npos);
  EXPECT_EQ(Describe(reread), Describe(changed));
}

// A game folder as Load reads it: sprites (one opaque, one see-through, one with metadata)
// and the fonts.
fs::path WriteGameFolder(const fs::path& root) {
  WritePng(root / "sprites" / "ship" / "player.png", 12, 6, Pattern(12, 6, 1));
  std::vector<uint8_t> glow = Pattern(7, 5, 2);
  // Steps through the alpha bytes, every fourth one from index 3, and gives them varying values
  // such as 15, 35 and 55. The image is then see-through and premultiplying changes its colours.
  for (size_t i = 3; i < glow.size(); i += 4) glow[i] = static_cast<uint8_t>(i * 5);
  WritePng(root / "sprites" / "glow.png", 7, 5, glow);
  WritePng(root / "sprites" / "dot.png", 3, 3, Pattern(3, 3, 3));
  WriteText(root / "sprites" / "sprites.json", R"({"dot": {"pivot": [0.5, 0.2]}})");
  fs::create_directories(root / "fonts");
  // Links avoid copying the large fonts. Creating a link that already exists throws, so the folder
  // must be new, and deleting the folder later removes the links but not the fonts they point to.
  fs::create_symlink(kLatinFont, root / "fonts" / "latin.ttf");
  fs::create_symlink(kCjkFont, root / "fonts" / "cjk.ttf");
  return root;
}

TEST(AssetFilesTest, AHalvedSetBroughtToFullKeepsItsSpritesAndTexturesAndShowsTheFullPages) {
  const fs::path game = WriteGameFolder(TestFolder() / "game");
  // The cache lies beside the game folder and not in it, so its files are never among those loaded
  // as sprites.
  const fs::path cacheFolder = game.parent_path() / "cache";
  const fs::path fullCache = cacheFolder / "atlas.cache";
  // Loaded at full resolution and without a cache, this set says what the halved ones must look
  // like once they have grown.
  Assets reference;
  reference.LoadSprites((game / "sprites").string());
  const Loaded full = Describe(reference);

  struct Case {
    const char* what;
    std::function<void()> before;  // what the full cache is like when the window grows
    const char* reported;
    bool routine;
  } cases[] = {
      {"no full cache yet", [&] { fs::remove(fullCache); }, "new atlas cache", true},
      {"a sound full cache", [] {}, "read from the atlas cache", true},
      {"a damaged full cache", [&] { WriteText(fullCache, std::string(64, 'x')); },
       "packed anew and rewritten", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a new halved set, but all of them share the cache folder and whatever
    // earlier cases wrote there.
    Assets half;
    half.SetAtlasReduction(1);
    half.Load(game.string(), cacheFolder.string());
    ASSERT_EQ(half.atlasReduction(), 1);
    ASSERT_TRUE(fs::exists(cacheFolder / "atlas-half.cache"));
    // Addresses are recorded, not copies: code that holds a sprite or texture pointer must still
    // be able to use it after the growth.
    std::vector<const engine::Sprite*> sprites;
    std::vector<const Texture*> textures;
    std::vector<uint32_t> versions;
    for (const std::string& name : half.SpriteNames()) sprites.push_back(half.FindSprite(name));
    for (const auto& t : half.textures()) {
      textures.push_back(t.get());
      versions.push_back(t->version);
    }
    const Loaded halved = Describe(half);
    // Halved pixels with full UVs: from here on, only the pages' contents have to be exchanged.
    EXPECT_NE(halved.pages, full.pages);
    EXPECT_EQ(halved.uvs, full.uvs);

    // Runs after the halved load and right before the growth, so nothing in between can alter the
    // prepared cache. The second case does nothing and uses the full cache whose presence is
    // checked at the end of the first, so keep the order.
    c.before();
    EXPECT_TRUE(half.SetAtlasReduction(1).line.empty()) << "the same resolution changes nothing";
    const engine::CacheReport report = half.SetAtlasReduction(0);
    EXPECT_NE(report.line.find("brought to full resolution"), std::string::npos) << report.line;
    EXPECT_NE(report.line.find(c.reported), std::string::npos) << report.line;
    // Only the damaged cache makes the report not routine; the growth itself succeeds in all three
    // cases.
    EXPECT_EQ(report.routine, c.routine);
    EXPECT_EQ(half.atlasReduction(), 0);
    EXPECT_EQ(Describe(half), full) << "the full pages' pixels, the same UVs";
    ASSERT_EQ(half.textures().size(), textures.size());
    // The same object with a new version number: holders keep their pointer, and the changed
    // number shows that the pixels must be uploaded again.
    for (size_t i = 0; i < textures.size(); ++i) {
      EXPECT_EQ(half.textures()[i].get(), textures[i]) << "page " << i << " is the same texture";
      EXPECT_NE(half.textures()[i]->version, versions[i]) << "page " << i << " uploads again";
    }
    const std::vector<std::string> names = half.SpriteNames();
    for (size_t i = 0; i < names.size(); ++i) {
      const engine::Sprite* s = half.FindSprite(names[i]);
      EXPECT_EQ(s, sprites[i]) << names[i];
      // Metadata has to survive as well; the dot has a pivot of its own that a rebuilt sprite
      // could lose.
      EXPECT_EQ(s->pixelSize, reference.FindSprite(names[i])->pixelSize) << names[i];
      EXPECT_EQ(s->pivot, reference.FindSprite(names[i])->pivot) << names[i];
      EXPECT_EQ(s->texture->width, reference.FindSprite(names[i])->texture->width) << names[i];
    }
    EXPECT_TRUE(fs::exists(fullCache)) << "the full cache is there for the next growth";
    // After loading, the reduction can go down but not up: asking for half again reports nothing
    // and leaves the value at 0.
    EXPECT_TRUE(half.SetAtlasReduction(1).line.empty()) << "shrinking keeps the full pages";
    EXPECT_EQ(half.atlasReduction(), 0);
    EXPECT_EQ(Describe(half), full);
  }
}

TEST(AssetFilesTest, AtlasPagesStayHalvedWhenTheSpriteFilesNoLongerGiveThem) {
  struct Case {
    const char* what;
    // Applied after the halved set is loaded, so the files on disk no longer match the sprites in
    // memory.
    std::function<void(const fs::path& sprites)> change;
    const char* reported;
  } cases[] = {
      {"a sprite of another size",
       [](const fs::path& s) { WritePng(s / "dot.png", 5, 3, Pattern(5, 3, 3)); },
       "changed since they were loaded ('dot'"},
      {"a sprite more",
       [](const fs::path& s) { WritePng(s / "extra.png", 2, 2, Pattern(2, 2, 9)); },
       "changed since they were loaded (4 sprites now, 3 then)"},
      {"a broken sprite file",
       [](const fs::path& s) { WriteText(s / "glow.png", "\x89PNG not really"); },
       "glow.png: cannot read PNG"},
      {"no sprite folder", [](const fs::path& s) { fs::remove_all(s); }, "cannot read the sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied and written again for each case, since the changes would otherwise
    // pile up.
    const fs::path game = WriteGameFolder(TestFolder() / "game");
    Assets half;
    half.SetAtlasReduction(1);
    // No cache folder is given, so the growth has to go back to the sprite files themselves.
    half.Load(game.string());
    const Loaded before = Describe(half);
    c.change(game / "sprites");
    // Growing must check the new files completely before it touches a page: on any mismatch or
    // read error it reports the reason and leaves the set as it was.
    const engine::CacheReport report = half.SetAtlasReduction(0);
    EXPECT_FALSE(report.routine);
    EXPECT_NE(report.line.find("the atlas pages stay at their resolution"), std::string::npos)
        << report.line;
    EXPECT_NE(report.line.find(c.reported), std::string::npos) << report.line;
    // The reduction keeps its old value, so it still describes the pages actually held.
    EXPECT_EQ(half.atlasReduction(), 1);
    EXPECT_EQ(Describe(half), before) << "nothing moved";
  }
}

TEST(AssetFilesTest, BrokenOrMissingFilesNameTheFile) {
  const fs::path root = TestFolder();
  WritePng(root / "good" / "a.png", 2, 2, Pattern(2, 2, 0));
  WriteText(root / "corrupt" / "broken.png", "\x89PNG not really");
  WriteText(root / "font.ttf", "no font at all");
  struct Case {
    const char* what;
    std::string metadata;  // good/sprites.json for this case, if any
    std::function<void(Assets&)> load;
    std::string file;
    std::string message;
  };
  const std::string good = (root / "good").string();
  // Shared by the metadata cases: the image is sound in all of them, so the error can only come
  // from sprites.json.
  const auto loadGood = [&](Assets& a) { a.LoadSprites(good); };
  const std::vector<Case> cases = {
      {"missing folder", "", [&](Assets& a) { a.LoadSprites((root / "none").string()); },
       (root / "none").string(), "cannot read"},
      {"corrupt png", "", [&](Assets& a) { a.LoadSprites((root / "corrupt").string()); },
       (root / "corrupt" / "broken.png").string(), "cannot read PNG"},
      {"missing font", "",
       [&](Assets& a) {
         // The first font is fine and the second is missing, so the check after the loop that no
         // fonts remain covers a load that failed halfway.
         a.LoadFonts({kLatinFont, (root / "gone.ttf").string()});
       },
       (root / "gone.ttf").string(), "cannot read font"},
      {"not a font", "", [&](Assets& a) { a.LoadFonts({(root / "font.ttf").string()}); },
       (root / "font.ttf").string(), "not a TrueType font"},
      {"bad json", "{", loadGood, good + "/sprites.json", "invalid JSON"},
      {"bad pivot", R"({"a": {"pivot": [1]}})", loadGood, good + "/sprites.json",
       "/a/pivot: expected [x, y]"},
      {"unknown sprite", R"({"b": {}})", loadGood, good + "/sprites.json",
       "/b: no sprite named 'b'"},
      {"unknown key", R"({"a": {"ppu": 3}})", loadGood, good + "/sprites.json",
       "/a/ppu: unknown key"},
      {"bad number", R"({"a": {"scale": 0}})", loadGood, good + "/sprites.json",
       "/a/scale: expected a positive number"},
  };
  for (const Case& c : cases) {
    // Removes the metadata of the previous case; removing a file that does not exist is no error.
    fs::remove(root / "good" / "sprites.json");
    if (!c.metadata.empty()) WriteText(root / "good" / "sprites.json", c.metadata);
    Assets assets;
    try {
      c.load(assets);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const DataError& e) {
      // The file is compared exactly, but only a part of the message is, so its wording may grow
      // around that part.
      EXPECT_EQ(e.file(), c.file) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
    EXPECT_EQ(assets.fonts(), nullptr) << c.what << ": a failed load leaves no half-loaded fonts";
  }
  // The good folder itself loads.
  fs::remove(root / "good" / "sprites.json");
  // With the metadata gone the same folder loads, which shows that the earlier errors came from
  // the metadata and not from the image.
  Assets assets;
  loadGood(assets);
  EXPECT_NE(assets.FindSprite("a"), nullptr);
}

// --- fonts and text ---------------------------------------------------------------------------

class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    // The order decides the font index: Latin becomes 0 and the second font 1, and a character
    // found in both is drawn from the first.
    fonts.AddFont(kLatinFont);
    fonts.AddFont(kCjkFont);
  }
  // Lays out text with this fixture's own fonts. The defaults are upper left, wrapping and single
  // spacing, so a test names only what it varies.
  TextLayoutResult Layout(const std::string& text, float size, glm::vec2 box,
                          TextAnchor anchor = TextAnchor::UpperLeft, bool wrap = true,
                          float spacing = 1.0f) {
    TextLayoutSettings s;
    s.fontSize = size;
    s.boxSize = box;
    s.alignment = anchor;
    s.wrap = wrap;
    s.lineSpacing = spacing;
    TextLayoutResult r;
    LayoutText(fonts, text, s, r);
    return r;
  }
  float Width(const std::string& text, float size = 40.0f) {
    // The box is far wider than any text used here, so nothing wraps and the extent is the plain
    // width of the line.
    return Layout(text, size, {1e6f, 1e3f}).extent.x;
  }
  // The characters of each line, in order (spaces are not drawn).
  static std::vector<std::u32string> Lines(const TextLayoutResult& r) {
    // Sized by the line count and not by the glyphs, so a line that draws nothing still appears as
    // an empty string.
    std::vector<std::u32string> lines(static_cast<size_t>(r.lineCount));
    for (const GlyphQuad& q : r.glyphs)
      lines[static_cast<size_t>(q.line)] += static_cast<char32_t>(q.codepoint);
    return lines;
  }
  FontSet fonts;
};

TEST_F(TextTest, LatinWrapsAtSpacesGreedily) {
  // Four equal words, so the expected fill of a line follows from one word and one space.
  const std::string text = "mama mama mama mama";
  // Measured with the font in use: two words with a space between them, less the two words, leaves
  // the space. The cases then hold for any font metrics.
  const float word = Width("mama"), space = Width("mama mama") - 2 * word;
  struct Case {
    float box;
    int lines;
  };
  // The pairs with 0.5 less and 0.5 more sit on both sides of the width at which another word
  // fits, so a layout that forgets the space or counts it twice changes the line count.
  const Case cases[] = {
      {word, 4},
      {2 * word + space - 0.5f, 4},
      {2 * word + space + 0.5f, 2},
      {3 * word + 2 * space + 0.5f, 2},
      {4 * word + 3 * space + 0.5f, 1},
      {1e4f, 1},
  };
  for (const Case& c : cases) {
    const TextLayoutResult r = Layout(text, 40, {c.box, 400});
    EXPECT_EQ(r.lineCount, c.lines) << "box " << c.box;
    // Spaces are not drawn, so a line made of whole words holds a multiple of four letters.
    for (const std::u32string& line : Lines(r))
      EXPECT_EQ(line.size() % 4, 0u) << "a word was split at box " << c.box;
    EXPECT_LE(r.extent.x, std::max(c.box, word) + 0.01f);
  }
  // Without wrapping only newlines break.
  EXPECT_EQ(Layout(text, 40, {word, 400}, TextAnchor::UpperLeft, false).lineCount, 1);
  // A word wider than the box breaks where it must, never past the box.
  const TextLayoutResult long_ = Layout("incomprehensibilities", 40, {3 * word, 400});
  // Three times the width of mama cannot hold the long word, so it has to be split inside.
  EXPECT_GT(long_.lineCount, 1);
  EXPECT_LE(long_.extent.x, 3 * word + 0.01f);
  // The word has 21 letters: splitting it neither drops one nor draws a hyphen.
  EXPECT_EQ(long_.glyphs.size(), 21u);
}

TEST_F(TextTest, JapaneseAndChineseBreakBetweenCharactersButNotBeforeClosingPunctuation) {
  // These characters all have the same width, so one of them serves as the unit; the extra 0.5 in
  // the boxes keeps rounding from pushing out the last one.
  const float em = Width("日");
  const TextLayoutResult r = Layout("日本語のテキスト", 40, {3 * em + 0.5f, 400});
  // Eight characters at three to a line give 3, 3 and 2.
  EXPECT_EQ(Lines(r), (std::vector<std::u32string>{U"日本語", U"のテキ", U"スト"}));
  // "。" may not start a line, so the character before it moves down with it.
  EXPECT_EQ(Lines(Layout("日本語。日本語", 40, {3 * em + 0.5f, 400})),
            (std::vector<std::u32string>{U"日本", U"語。日", U"本語"}));
  EXPECT_EQ(Lines(Layout("你好世界你好", 40, {2 * em + 0.5f, 400})),
            (std::vector<std::u32string>{U"你好", U"世界", U"你好"}));
}

// Where texts wrap, the lines are balanced, so the last one never holds a lone word; Japanese
// and Chinese break between characters but never before closing punctuation or small kana,
// nor after an opening bracket; a text that marks its break points (U+200B) breaks only there,
// keeping Japanese words whole; Korean breaks at its spaces. Each box is the width of a piece
// of the text, the line a plain greedy fill would take first, so every case starts from the
// fault: greedy filling would leave "shot", "you rest.", "aufzuladen", "开" or "チャージ" alone
// or split a word.
TEST_F(TextTest, WrappedTextsBalanceTheirLinesAndKeepEachScriptsRules) {
  struct Case {
    const char* text;
    // Only its measured width is used; the string itself is never laid out as a result.
    const char* box;  // the box is as wide as this
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Hold the right button to charge a shot",
       "Hold the right button to charge a",
       {"Hold the right button", "to charge a shot"}},
      {"Shots cost ammo and the shield drains. Both refill when you rest.",
       "Shots cost ammo and the shield drains. Both refill when you",
       {"Shots cost ammo and the shield", "drains. Both refill when you rest."}},
      {"Halte die rechte Taste gedrückt, um einen Schuss aufzuladen",
       "Halte die rechte Taste gedrückt, um einen Schuss",
       {"Halte die rechte Taste gedrückt,", "um einen Schuss aufzuladen"}},
      {"按住右键直到蓄满，然后松开", "按住右键直到蓄", {"按住右键直到蓄", "满，然后松开"}},
      {"撃つと弾薬が減り、シールドも消耗する。",
       "撃つと弾薬が減り、シ",
       {"撃つと弾薬が減り、", "シールドも消耗する。"}},
      // "ッ" may not start a line, and balancing keeps the three lines even.
      {"指を離すとショットが飛び出す", "指を離すとショ", {"指を離すと", "ショットが", "飛び出す"}},
      // "「" may not end a line, "」" and "！" may not start one.
      {"新モード「エンドレス」を解放！",
       "新モード「",
       {"新モード", "「エンド", "レス」を", "解放！"}},
      {"右ボタンを\u200B長押しして\u200Bショットを\u200Bチャージ",
       "右ボタンを長押ししてショ",
       {"右ボタンを長押しして", "ショットをチャージ"}},
      {"오른쪽 버튼을 길게 눌러 샷을 충전하세요",
       "오른쪽 버튼을 길게 눌러 샷을 충",
       {"오른쪽 버튼을 길게", "눌러 샷을 충전하세요"}},
  };
  // The drawn characters of each line, in UTF-8 (spaces are not drawn).
  auto drawnLines = [](const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const std::u32string& line : Lines(r)) {
      std::string s;
      for (char32_t c : line) {
        // Encodes by value: one byte below 0x80, two below 0x800, otherwise three. Characters
        // above U+FFFF would need four bytes, so none may be added to the table without another
        // branch.
        if (c < 0x80) {
          s += static_cast<char>(c);
        } else if (c < 0x800) {
          // The leading byte takes the bits above the low six: ü is 0xFC, which gives 0xC3 and
          // then 0xBC.
          s += static_cast<char>(0xC0 | (c >> 6));
          s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          // Four, six and six bits: ッ is U+30C3 and becomes E3 83 83.
          s += static_cast<char>(0xE0 | (c >> 12));
          s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          s += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      out.push_back(s);
    }
    return out;
  };
  auto withoutSpaces = [](std::vector<std::string> lines) {
    // The expected lines keep their spaces to stay readable and lose them here, because the layout
    // gives no glyphs for them.
    for (std::string& l : lines) l.erase(std::remove(l.begin(), l.end(), ' '), l.end());
    return lines;
  };
  for (const Case& c : cases) {
    // Slightly wider than the measured piece, so that rounding cannot stop the greedy line from
    // fitting.
    const float box = Width(c.box) + 0.5f;
    const TextLayoutResult r = Layout(c.text, 40, {box, 800});
    EXPECT_EQ(drawnLines(r), withoutSpaces(c.lines)) << c.text;
    // Balancing may move a break to an earlier place but must not make any line wider than the
    // box.
    EXPECT_LE(r.extent.x, box) << c.text;
  }
  // A paragraph of its own is balanced on its own; a text that fits is left on one line.
  const TextLayoutResult two = Layout("Ammo\nHold the right button to charge a shot", 40,
                                      {Width("Hold the right button to charge a") + 0.5f, 800});
  // The short first paragraph stays as it is; balancing across the newline would mix the two.
  EXPECT_EQ(drawnLines(two), withoutSpaces({"Ammo", "Hold the right button", "to charge a shot"}));
  EXPECT_EQ(Layout("Shield", 40, {Width("Shield") + 0.5f, 800}).lineCount, 1);
}

TEST_F(TextTest, NewlinesAlwaysBreakAndEmptyLinesCount) {
  // Wrapping is off, so the breaks come from the newlines alone. Four newlines give five lines,
  // including the empty one in the middle and the one after the last newline.
  const TextLayoutResult r = Layout("a\nb\n\nc\n", 40, {1000, 400}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(r.lineCount, 5);
  EXPECT_EQ(Lines(r), (std::vector<std::u32string>{U"a", U"b", U"", U"c", U""}));
  // Empty text is the exception: it has no lines at all, not one empty line.
  EXPECT_EQ(Layout("", 40, {100, 100}).lineCount, 0);
}

TEST_F(TextTest, NineAlignmentsOffsetTheTextInsideTheBox) {
  const glm::vec2 box(600, 300);
  const TextLayoutResult base = Layout("Hello", 40, box);
  // The room left over in the box; an alignment moves the text by none, half or all of it.
  const glm::vec2 free = box - base.extent;
  const float dx[] = {0.0f, free.x / 2, free.x};
  // Y grows upward, so moving the text down from the top is negative.
  const float dy[] = {0.0f, -free.y / 2, -free.y};
  // The alignments are numbered row by row: a % 3 is the column and a / 3 the row, so 5 means
  // column 2 and row 1, the right end of the middle row.
  for (int a = 0; a < 9; ++a) {
    const TextLayoutResult r = Layout("Hello", 40, box, static_cast<TextAnchor>(a));
    ASSERT_EQ(r.glyphs.size(), base.glyphs.size());
    for (size_t i = 0; i < r.glyphs.size(); ++i) {
      EXPECT_NEAR(r.glyphs[i].min.x - base.glyphs[i].min.x, dx[a % 3], 0.01f) << "alignment " << a;
      EXPECT_NEAR(r.glyphs[i].min.y - base.glyphs[i].min.y, dy[a / 3], 0.01f) << "alignment " << a;
    }
  }
  // Upper: the first baseline sits one ascent below the top; 'H' stands on it.
  const float baseline = box.y - fonts.ascent() * 40;
  EXPECT_NEAR(base.glyphs[0].min.y, baseline, 40.0f / 64);
  // Each line of a centred block is centred on its own.
  const TextLayoutResult two = Layout("Hi\nHello there", 40, box, TextAnchor::MiddleCenter);
  for (int line = 0; line < 2; ++line) {
    // Starting values beyond any glyph position, so the first quad of the line replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : two.glyphs)
      if (q.line == line) lo = std::min(lo, q.min.x), hi = std::max(hi, q.max.x);
    // The edges come from the glyph quads, which need not match the measured line width exactly,
    // hence the tolerance of 3.
    EXPECT_NEAR((lo + hi) / 2, box.x / 2, 3.0f) << "line " << line;
  }
}

TEST_F(TextTest, LineSpacingAndFontSizeScaleTheLayout) {
  // The descent is negative, so subtracting it adds the part below the baseline.
  const float lineHeight = (fonts.ascent() - fonts.descent() + fonts.lineGap()) * 40;
  for (float spacing : {1.0f, 1.5f}) {
    const TextLayoutResult r =
        Layout("H\nH", 40, {500, 500}, TextAnchor::UpperLeft, false, spacing);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_NEAR(r.glyphs[0].min.y - r.glyphs[1].min.y, lineHeight * spacing, 0.01f);
    // The first line adds one spaced line step and the last only its own height, which is the font
    // size of 40. Spacing therefore adds nothing below the last line.
    EXPECT_NEAR(r.extent.y, 40 + lineHeight * spacing, 0.01f);
  }
  // Sizes raster at different sizes but lay out in proportion.
  for (float size : {20.0f, 90.0f, 200.0f}) {
    const TextLayoutResult r = Layout("H", size, {1000, 1000});
    const TextLayoutResult ref = Layout("H", 40, {1000, 1000});
    // Glyph quads follow the raster, which differs between sizes, so the tolerance grows with the
    // size: 1 at 20 and 10 at 200.
    EXPECT_NEAR(r.glyphs[0].max.y - r.glyphs[0].min.y,
                (ref.glyphs[0].max.y - ref.glyphs[0].min.y) * size / 40, size / 20);
    // Widths must scale almost exactly, because a text that wrapped differently at another raster
    // size would change its lines.
    EXPECT_NEAR(Width("Hamburg", size), Width("Hamburg") * size / 40, 0.01f);
  }
}

TEST_F(TextTest, EachCharacterComesFromTheFirstFontThatHasIt) {
  struct Case {
    uint32_t codepoint;
    int font;
  };
  const Case cases[] = {{U'A', 0},  {U'é', 0},  {U'Ж', 0},  {U'я', 0}, {U'日', 1},
                        {U'の', 1}, {U'カ', 1}, {U'你', 1}, {U'界', 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(fonts.FontFor(c.codepoint), c.font) << std::hex << c.codepoint;
    // Lookup must agree with FontFor, since a glyph number means something only together with its
    // font.
    EXPECT_EQ(fonts.Lookup(c.codepoint).font, c.font) << std::hex << c.codepoint;
  }
  // Mixed text draws from both fonts' glyphs, scaled to the same em: a kana is about as wide
  // as DejaVu's em (1 / (ascent - descent) of a font size times 2048 units).
  const float em = 40.0f * 2048.0f / (1901.0f + 483.0f);
  // The formula gives about 34.4 at size 40, so the second font's kana has to be scaled to the
  // first font's em and not to its own line height.
  EXPECT_NEAR(Width("の"), em, 0.5f);
  // A character no font has falls back to U+FFFD.
  EXPECT_EQ(fonts.FontFor(0x10FFFD), -1);
  EXPECT_EQ(fonts.Lookup(0x10FFFD).glyph, fonts.Lookup(0xFFFD).glyph);
}

TEST_F(TextTest, KerningComesFromDejaVu) {
  // The kerned pair must be more than one unit narrower than its letters apart, a margin that
  // rounding cannot produce.
  EXPECT_LT(Width("AV"), Width("A") + Width("V") - 1.0f);
  EXPECT_LT(Width("To"), Width("T") + Width("o") - 1.0f);
}

TEST_F(TextTest, GlyphsRasteriseOnceIntoTouchedPages) {
  Layout("Glyphs", 40, {1000, 100});
  ASSERT_EQ(fonts.pages().size(), 1u);
  const uint32_t version = fonts.pages()[0]->version;
  // The same text at the same size finds all its glyphs in the atlas, so the page and its version
  // must stay untouched.
  Layout("Glyphs", 40, {1000, 100});
  EXPECT_EQ(fonts.pages()[0]->version, version) << "cached glyphs are not drawn again";
  // G is already there and z is new, so exactly this text has to draw one more glyph and raise the
  // version.
  const TextLayoutResult r = Layout("Gz", 40, {1000, 100});
  EXPECT_GT(fonts.pages()[0]->version, version);
  // The quad's texels hold coverage as premultiplied white.
  const GlyphQuad& z = r.glyphs[1];
  const Texture& page = *z.texture;
  int inked = 0;
  // The UVs are scaled back to texels, so only the area of this glyph is read.
  for (int y = static_cast<int>(z.uv.y * page.height); y < static_cast<int>(z.uv.w * page.height);
       ++y)
    for (int x = static_cast<int>(z.uv.x * page.width); x < static_cast<int>(z.uv.z * page.width);
         ++x) {
      const uint8_t* p = PixelAt(page, x, y);
      // White times its coverage puts the same value in all four channels; a straight white texel
      // would keep 255 in the colours.
      EXPECT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]);
      // The comparison adds 0 or 1, counting the texels covered more than half.
      inked += p[3] > 128;
    }
  // An empty quad would pass the channel check above, so some ink is required as well.
  EXPECT_GT(inked, 20);
}

TEST(GlyphAtlasTest, FullPagesAreNeverGrownButJoinedByNewOnes) {
  // A page of 64 holds at most four 14-pixel slots in a row and four rows, 16 in all even without
  // gaps, so 30 slots need a second page.
  engine::GlyphAtlas atlas(64);
  std::vector<engine::GlyphAtlas::Slot> slots;
  for (int i = 0; i < 30; ++i) slots.push_back(atlas.Allocate(glm::ivec2(14, 14)));
  ASSERT_GE(atlas.pages().size(), 2u);
  for (const auto& p : atlas.pages()) EXPECT_EQ(p->width, 64);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_LE(slots[i].position.x + 14, 64 - engine::GlyphAtlas::kGap);
    EXPECT_LE(slots[i].position.y + 14, 64 - engine::GlyphAtlas::kGap);
    // Looks only at earlier slots, so each pair is compared once.
    for (size_t j = 0; j < i; ++j) {
      if (slots[i].page != slots[j].page) continue;
      // Two equal squares are apart when their corners differ by a side plus the gap on at least
      // one axis; it need not be both.
      const glm::ivec2 d = glm::abs(slots[i].position - slots[j].position);
      EXPECT_TRUE(d.x >= 14 + engine::GlyphAtlas::kGap || d.y >= 14 + engine::GlyphAtlas::kGap)
          << i << " and " << j;
    }
  }
}

TEST(Utf8Test, BrokenBytesBecomeOneReplacementEach) {
  const uint32_t R = 0xFFFD;
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
  };
  // A sequence that starts well but is cut off gives one replacement, while bytes that can never
  // form a character give one each, as in the overlong and surrogate rows. Two literals are split
  // because a hex escape takes in every hex digit after it: the b and a would otherwise join the
  // escape.
  const std::vector<Case> cases = {
      {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", {'a', 0xE9, 0x65E5, 0x1F600}},
      {"a\x80"
       "b",
       {'a', R, 'b'}},    // stray continuation
      {"\xE6\x97", {R}},  // cut off at the end
      {"\xE6\x97"
       "a",
       {R, 'a'}},                          // cut off before a character
      {"\xC0\xAF", {R, R}},                // overlong
      {"\xED\xA0\x80", {R, R, R}},         // surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // past U+10FFFF
      {"\xFF\xFE", {R, R}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out;
    engine::DecodeUtf8(c.bytes, out);
    // The bytes are printed in escaped form, since they are not valid text.
    EXPECT_EQ(out, c.codepoints) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(TextTest, GarbageBytesLayOutWithoutFailing) {
  // A fixed seed makes the random bytes the same on every run.
  engine::RandomStream random(5);
  for (int i = 0; i < 300; ++i) {
    std::string bytes(static_cast<size_t>(random.Range(0, 40)), '\0');
    for (char& b : bytes) b = static_cast<char>(random.Range(0, 256));
    // The remainder passes through all nine alignments in turn, and the narrow box makes longer
    // strings wrap.
    const TextLayoutResult r = Layout(bytes, 24, {120, 100}, static_cast<TextAnchor>(i % 9));
    for (const GlyphQuad& q : r.glyphs) {
      ASSERT_NE(q.texture, nullptr);
      // Line numbers start at 0, and Lines uses them as indices, so they must stay below the line
      // count.
      ASSERT_LT(q.line, r.lineCount);
    }
  }
  const TextLayoutResult r = Layout("ok\xFF", 24, {500, 100});
  ASSERT_EQ(r.glyphs.size(), 3u);
  // The broken byte is not dropped: it becomes a third glyph, the replacement character.
  EXPECT_EQ(r.glyphs[2].codepoint, 0xFFFDu);
}

// --- the build's assets -----------------------------------------------------------------------

#ifdef VELMARIC_ASSETS_DIR
TEST(BuiltAssetsTest, EverySvgBecomesASpriteAndTheSubsetFontsCoverTheAlwaysRanges) {
  Assets assets;
  assets.Load(VELMARIC_ASSETS_DIR);
  const fs::path sources = fs::path(VELMARIC_SOURCE_ROOT) / "assets" / "sprites";
  int svgs = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".svg") continue;
    ++svgs;
    // The same naming as for loaded sprites: the path relative to the folder, without extension
    // and with forward slashes on every platform.
    const std::string name =
        entry.path().lexically_relative(sources).replace_extension().generic_string();
    const engine::Sprite* s = assets.FindSprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GT(s->pixelSize.x, 0.0f);
  }
  // Without this, an empty or wrong source folder would pass with nothing checked.
  EXPECT_GT(svgs, 0);
  ASSERT_NE(assets.fonts(), nullptr);
  // All of these must come from the first font, including U+FFFD, which stands in for any
  // character the fonts lack.
  for (uint32_t c : {U'A', U'~', U'é', U'ÿ', U'Ж', U'ё', U'…', U'—', U'\uFFFD'})
    EXPECT_EQ(assets.fonts()->FontFor(c), 0) << std::hex << c;
  TextLayoutResult r;
  // No font set is passed here; the layout uses the fonts of the asset set loaded above.
  LayoutText("Score: 120", TextLayoutSettings{}, r);
  // Ten characters, of which the space is not drawn.
  EXPECT_EQ(r.glyphs.size(), 9u);
}

// The fonts are subset to the characters of the data's texts: every character a text under
// data/ holds, in any of the six languages, is drawn from a font, never as the replacement box.
// A text that needs a glyph neither source font has fails here, naming the file.
TEST(BuiltAssetsTest, EveryCharacterOfTheDataHasAGlyph) {
  Assets assets;
  assets.Load(VELMARIC_ASSETS_DIR);
  ASSERT_NE(assets.fonts(), nullptr);
  // Held in a std::function so that the lambda can call itself by name.
  std::function<void(const nlohmann::json&, std::vector<uint32_t>&)> collect =
      [&](const nlohmann::json& node, std::vector<uint32_t>& out) {
        // Iterating over a JSON object visits its values, so key names are not collected, only
        // strings used as values.
        if (node.is_string()) engine::DecodeUtf8(node.get_ref<const std::string&>(), out);
        if (node.is_structured())
          for (const auto& item : node) collect(item, out);
      };
  int files = 0, cjk = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(VELMARIC_SOURCE_ROOT) / "data")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::vector<uint32_t> codepoints;
    collect(engine::ReadJsonFile(entry.path().string()), codepoints);
    // Sorting brings equal characters together for unique to drop, so a missing glyph is reported
    // once per file and not once per use.
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
    for (uint32_t c : codepoints) {
      // Control characters and layout controls are never drawn, so the fonts need no glyph for
      // them.
      if (c < 0x20 || (c >= 0x7F && c < 0xA0) || engine::IsLayoutControl(c)) continue;
      const int font = assets.fonts()->FontFor(c);
      EXPECT_GE(font, 0) << entry.path() << ": no glyph for U+" << std::hex << c;
      // Counts characters that fall to the second font, once for every file they occur in; the
      // check after the loop only needs it to be above zero.
      if (font > 0) ++cjk;
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(cjk, 0) << "the Japanese and Chinese texts come from the second font";
}
// A back tile repeats down the screen, so the step from its bottom row to its top row must look
// like any other step between neighbouring rows: soft shapes cut or faded at the tile's edge
// would show as a band across the screen where the tile repeats.
TEST(BuiltAssetsTest, EveryBackTileRunsOnFromItsBottomRowIntoItsTopRow) {
  Assets assets;
  assets.Load(VELMARIC_ASSETS_DIR);
  int tiles = 0;
  // Four stages with five levels each give the 20 tiles counted at the end.
  for (const char* stage : {"main", "dodge", "mirror", "circle"}) {
    for (int level = 0; level < 5; ++level) {
      const std::string name = std::string("backdrop/") + stage + "/back_" + std::to_string(level);
      SCOPED_TRACE(name);
      const engine::Sprite* s = assets.FindSprite(name);
      ASSERT_NE(s, nullptr);
      ASSERT_NE(s->texture, nullptr);
      ASSERT_FALSE(s->texture->pixels.empty());
      const engine::Texture& t = *s->texture;
      // The tile is only a part of its page, so its texel bounds are recovered from the UVs, with
      // rounding for the same reason as in PixelRect. The end bounds are exclusive.
      const int x0 = static_cast<int>(std::lround(s->uv.x * t.width));
      const int x1 = static_cast<int>(std::lround(s->uv.z * t.width));
      const int y0 = static_cast<int>(std::lround(s->uv.y * t.height));
      const int y1 = static_cast<int>(std::lround(s->uv.w * t.height));
      ASSERT_GT(x1 - x0, 0);
      // Three rows or more give at least two inner steps to take a median from.
      ASSERT_GT(y1 - y0, 2);
      // The mean difference of the colour channels between two rows of the tile.
      auto step = [&](int a, int b) {
        double sum = 0.0;
        // Only the three colour channels count, not alpha. The bytes are promoted to int before
        // subtracting, so a negative difference does not wrap around.
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c)
            sum += std::abs(t.pixels[4 * (static_cast<size_t>(a) * t.width + x) + c] -
                            t.pixels[4 * (static_cast<size_t>(b) * t.width + x) + c]);
        return sum / (3.0 * (x1 - x0));
      };
      std::vector<double> steps;
      // Pairs every row with the next one inside the tile; the pair that joins bottom and top is
      // left out, because it is what gets judged.
      for (int y = y0; y + 1 < y1; ++y) steps.push_back(step(y, y + 1));
      // Places the median at the middle index without sorting the rest; with an even count it is
      // the upper of the two middle values. A median is not pulled up by a few sharp edges inside
      // the tile.
      std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
      const double median = steps[steps.size() / 2];
      // The seam may be up to three times as strong as an ordinary step: a median of 1.0 allows
      // 3.5. The extra 0.5 leaves room for a tiny difference in a flat tile whose median is 0.
      EXPECT_LE(step(y1 - 1, y0), 3.0 * median + 0.5);
      ++tiles;
    }
  }
  EXPECT_EQ(tiles, 20);
}
#endif
