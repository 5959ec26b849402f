// Every panel and the HUD, at the window sizes players have and with a notch, in all six
// languages: each button and text lies inside the visible safe playfield, no text is cut off, no
// two buttons that can be pressed overlap, nothing drawn on a frame crosses its line and no label
// runs into an image beside it. A failure names the panel, the element, the size and the
// language.
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/Utf8.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/SocialService.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelLogic.h"
#include "game/main/MainStage.h"
#include "game/social/SocialManager.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/LeaderboardsPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"

namespace gametest {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// Pixels of slack for rounding and for the small pulses some buttons run.
constexpr float kSlack = 1.5f;
// Frames for every enter transition to finish.
constexpr int kSettleFrames = 45;

struct Window {
  const char* name;
  glm::ivec2 size;
  bool notch;  // a notch band at the top and a home-indicator band at the bottom
};

struct Box {
  glm::vec2 min, max;
  bool Inside(const Box& o) const {
    return min.x >= o.min.x - kSlack && min.y >= o.min.y - kSlack && max.x <= o.max.x + kSlack &&
           max.y <= o.max.y + kSlack;
  }
  bool Overlaps(const Box& o) const {
    return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > kSlack &&
           std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > kSlack;
  }
};

// The sprites drawn as frames: a neon edge (or, on the cards, a fine inner line) round a glass
// field that holds the panel's content. Their sizes and the inner edge of that line, with its
// corner radius, in the sprite's own pixels as the SVG draws them.
struct Frame {
  const char* sprite;
  glm::vec2 size;
  float inset;   // from each side to the inner edge of the line
  float radius;  // of the corners at that edge
};
constexpr Frame kFrames[] = {
    {"ui/menus_card", {450, 640}, 28.75f, 25.25f},
    {"ui/gameover_card", {470, 600}, 24.75f, 25.25f},
    {"ui/shop_panel", {500, 700}, 14.0f, 38.0f},
    {"ui/panel", {256, 256}, 11.5f, 26.5f},
    {"ui/menus_button", {480, 120}, 16.25f, 43.75f},
    {"ui/gameover_button", {400, 140}, 16.5f, 53.5f},
};

// Sprites whose drawing stops well short of their rectangle (round badges and buttons, the
// paging chevrons, the glass under a row): the clear margins at the left, bottom, right and
// top, as fractions of the sprite (to the outer edge of their glow); round ones show only the
// ellipse inside what is left. Any other sprite counts as filling its rectangle.
struct Ink {
  const char* sprite;
  glm::vec4 margins;
  bool round = false;
};
constexpr Ink kInks[] = {
    {"ui/menus_back", glm::vec4(10.0f / 128.0f), true},
    {"ui/menus_trophy", glm::vec4(10.0f / 128.0f), true},
    {"ui/menus_podium", glm::vec4(10.0f / 128.0f), true},
    {"ui/menus_exit", glm::vec4(10.0f / 128.0f), true},
    {"ui/continue", glm::vec4(18.0f / 240.0f), true},
    {"ui/select_arrow_left", {37.0f / 160.0f, 17.0f / 160.0f, 47.0f / 160.0f, 17.0f / 160.0f}},
    {"ui/select_arrow_right", {47.0f / 160.0f, 17.0f / 160.0f, 37.0f / 160.0f, 17.0f / 160.0f}},
    {"ui/shop_arrow_left", glm::vec4(15.0f / 160.0f), true},
    {"ui/shop_arrow_right", glm::vec4(15.0f / 160.0f), true},
    {"ui/shop_buy", {8.0f / 360.0f, 8.0f / 140.0f, 8.0f / 360.0f, 8.0f / 140.0f}},
    {"ui/shop_buy_off", {8.0f / 360.0f, 8.0f / 140.0f, 8.0f / 360.0f, 8.0f / 140.0f}},
    {"ui/shop_take", {9.0f / 560.0f, 9.0f / 160.0f, 9.0f / 560.0f, 9.0f / 160.0f}},
    {"ui/shop_piece", {6.0f / 120.0f, 6.0f / 60.0f, 6.0f / 120.0f, 6.0f / 60.0f}},
    {"ui/panel", glm::vec4(7.0f / 256.0f)},
    {"ui/menus_button", {9.5f / 480.0f, 9.5f / 120.0f, 9.5f / 480.0f, 9.5f / 120.0f}},
    {"ui/gameover_button", {9.0f / 400.0f, 9.0f / 140.0f, 9.0f / 400.0f, 9.0f / 140.0f}},
};

const Ink& InkOf(const std::string& sprite) {
  static constexpr Ink kFull{"", glm::vec4(0.0f)};
  for (const Ink& i : kInks)
    if (sprite == i.sprite) return i;
  return kFull;
}

// Canvas units of clear glass kept between a frame's line and what is drawn inside it.
constexpr float kFrameClearance = 8.0f;

const Frame* FrameOf(const std::string& sprite) {
  for (const Frame& f : kFrames)
    if (sprite == f.sprite) return &f;
  return nullptr;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

Box ScreenBox(engine::RectTransform* rect, glm::vec2 localMin, glm::vec2 localMax) {
  const glm::mat4& m = rect->transform()->localToWorldMatrix();
  Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (glm::vec2 c :
       {localMin, localMax, glm::vec2(localMin.x, localMax.y), glm::vec2(localMax.x, localMin.y)}) {
    glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// The inside of a frame drawn over `box`, stretched with it: a rectangle with elliptic corners.
struct Inner {
  Box box;
  glm::vec2 radius;
  bool Holds(glm::vec2 p) const {
    if (p.x < box.min.x - kSlack || p.x > box.max.x + kSlack || p.y < box.min.y - kSlack ||
        p.y > box.max.y + kSlack)
      return false;
    // Inside the corner's ellipse once past its centre on both axes.
    const glm::vec2 c = glm::clamp(p, box.min + radius, box.max - radius);
    const glm::vec2 d = (p - c) / (radius + kSlack);
    return glm::dot(d, d) <= 1.0f;
  }
  // A box, or the ellipse inside it.
  bool Holds(const Box& b, bool round) const {
    if (!round)
      return Holds(b.min) && Holds(b.max) && Holds(glm::vec2(b.min.x, b.max.y)) &&
             Holds(glm::vec2(b.max.x, b.min.y));
    const glm::vec2 c = (b.min + b.max) * 0.5f, r = (b.max - b.min) * 0.5f;
    for (int i = 0; i < 32; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / 32.0f;
      if (!Holds(c + r * glm::vec2(std::cos(a), std::sin(a)))) return false;
    }
    return true;
  }
};

// `clearance` in screen pixels.
Inner InnerOf(const Frame& f, const Box& drawn, float clearance) {
  const glm::vec2 scale = (drawn.max - drawn.min) / f.size;
  const Box box{drawn.min + f.inset * scale + clearance, drawn.max - f.inset * scale - clearance};
  return {box, glm::clamp(f.radius * scale - clearance, glm::vec2(0.0f),
                          glm::max((box.max - box.min) * 0.5f, glm::vec2(0.0f)))};
}

std::string PathBelow(engine::GameObject* object, engine::GameObject* root) {
  std::string path = object->name;
  for (engine::Transform* t = object->transform().parent(); t && t->gameObject() != root;
       t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

void Collect(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
  if (!object->activeInHierarchy()) return;
  out.push_back(object);
  for (engine::Transform* child : object->transform().children()) Collect(child->gameObject(), out);
}

// Characters a line may not start with: closing punctuation, the prolonged sound mark and small
// kana.
bool NoLineStart(uint32_t c) {
  static constexpr char32_t kClosing[] =
      U"、。，．・：；？！ー」』）〕］｝〉》】’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥々％,"
      U".!?:;)]}";
  for (const char32_t* k = kClosing; *k; ++k)
    if (*k == c) return true;
  return false;
}

bool IsCjkIdeographOrKana(uint32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

// How a laid-out text breaks, read back from its glyphs: the drawn characters of each line and,
// between two neighbours on one line, whether the source held a space or a break mark there.
struct LineBreaks {
  struct Line {
    std::vector<uint32_t> chars;
    int words = 0;  // pieces between spaces and marks; for unmarked Chinese, its characters
  };
  std::vector<Line> lines;
  bool marked = false;         // the text marks its break points with zero width spaces
  std::string brokenInsideAt;  // a marked text broken where it holds no mark: the line's start
};

std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

LineBreaks ReadBreaks(const std::string& text, const engine::TextLayoutResult& laid) {
  LineBreaks out;
  std::vector<uint32_t> cps;
  engine::DecodeUtf8(text, cps);
  out.marked = std::find(cps.begin(), cps.end(), 0x200Bu) != cps.end();
  out.lines.resize(std::max(laid.lineCount, 1));
  size_t g = 0;
  bool gap = true;  // a space or mark since the last drawn character
  int lastLine = -1;
  for (uint32_t c : cps) {
    if (c == ' ' || c == '\t' || c == 0x200B || c == '\n') {
      gap = true;
      continue;
    }
    if (g >= laid.glyphs.size() || laid.glyphs[g].codepoint != c) continue;  // not drawn
    const int line = laid.glyphs[g++].line;
    if (line < 0 || line >= static_cast<int>(out.lines.size())) continue;
    LineBreaks::Line& l = out.lines[line];
    if (out.marked && line != lastLine && lastLine >= 0 && !gap && out.brokenInsideAt.empty())
      out.brokenInsideAt = Utf8(c);
    // Unmarked Chinese counts its characters as words; everything else counts what stands
    // between spaces and marks.
    if (!out.marked && IsCjkIdeographOrKana(c))
      ++l.words;
    else if ((gap || l.chars.empty()) && !NoLineStart(c))
      ++l.words;
    l.chars.push_back(c);
    gap = false;
    lastLine = line;
  }
  return out;
}

class LayoutCheck : public LevelFixture, public ::testing::WithParamInterface<Window> {
 protected:
  void SetUp() override {
    const Window& w = GetParam();
    assets.LoadFonts({kLatinFont, kCjkFont});
    // The window letterboxed as the desktop does it: the game only ever sees the playfield.
    engine::RenderSystem render(engine, nullptr);
    const glm::ivec4 view =
        engine::RenderSystem::Letterbox(w.size, render.minAspect(), render.maxAspect());
    screen_ = {view.z, view.w};
    platform.SetScreenSize(screen_);
    glm::vec2 s(screen_);
    glm::vec4 safe(0.0f, 0.0f, s.x, s.y);
    if (w.notch) safe = {0.0f, s.y * 0.04f, s.x, s.y * 0.90f};
    platform.SetSafeArea(safe);
    // The part of the screen over the design's width, inside the safe area.
    const float column = std::min(s.x, s.y * 9.0f / 16.0f);
    playfield_ = {{std::max(safe.x, (s.x - column) * 0.5f), safe.y},
                  {std::min(safe.x + safe.z, (s.x + column) * 0.5f), safe.y + safe.w}};
    SaveRecord([](game::GlobalData& g) {
      g.tutorialData.stageMainHoldCompleted = true;
      g.tutorialData.stageMainShootCompleted = true;
      g.tutorialData.stageMainShieldCompleted = true;
      g.tutorialData.stageMainBarsCompleted = true;
      g.tutorialData.stageMainChargeCompleted = true;
      g.tutorialData.firstLevelCompleted = true;
    });
    StartLevel("en");
  }

  // Checks what `root` shows now; `what` names the panel and its state.
  void Check(engine::GameObject* root, const std::string& what) {
    std::ostringstream where;
    where << what << " at " << GetParam().name << " (" << screen_.x << "x" << screen_.y
          << " playfield) in " << LanguageName();
    std::vector<engine::GameObject*> objects;
    Collect(root, objects);
    std::vector<std::pair<std::string, Box>> buttons;
    // What is drawn, in drawing order: each text's glyphs and each image's quad, and the frames
    // among them.
    struct Drawn {
      std::string path;
      Box box;  // what shows
      const Frame* frame;
      Box cover{};  // an image's whole rectangle
      bool round = false;
      bool text = false;
    };
    std::vector<Drawn> drawn;
    for (engine::GameObject* o : objects) {
      auto* rect = o->GetComponent<engine::RectTransform>();
      if (!rect) continue;
      if (auto* image = o->GetComponent<engine::Image>();
          image && image->enabled() && image->color.a > 0.05f) {
        glm::vec2 qmin, qmax;
        glm::vec4 uv;
        if (image->ComputeQuad(rect->rect(), qmin, qmax, uv)) {
          const Ink& ink = InkOf(image->sprite.name());
          const glm::vec4 margins = ink.margins * glm::vec4(qmax - qmin, qmax - qmin);
          drawn.push_back({PathBelow(o, root),
                           ScreenBox(rect, qmin + glm::vec2(margins.x, margins.y),
                                     qmax - glm::vec2(margins.z, margins.w)),
                           FrameOf(image->sprite.name()), ScreenBox(rect, qmin, qmax), ink.round});
        }
      }
      if (auto* button = o->GetComponent<engine::Button>();
          button && button->enabled() && button->interactable) {
        const engine::Rect& r = rect->rect();
        const Box b = ScreenBox(rect, r.min(), r.max());
        EXPECT_TRUE(b.Inside(playfield_)) << where.str() << ": button " << PathBelow(o, root)
                                          << " at " << b << " leaves the playfield " << playfield_;
        for (const auto& [other, ob] : buttons)
          EXPECT_FALSE(b.Overlaps(ob))
              << where.str() << ": button " << PathBelow(o, root) << " overlaps " << other;
        buttons.emplace_back(PathBelow(o, root), b);
      }
      if (auto* text = o->GetComponent<engine::Text>(); text && text->enabled()) {
        if (text->text.empty()) continue;
        const engine::Rect& r = rect->rect();
        const engine::TextLayoutResult& laid = text->layout();
        EXPECT_TRUE(laid.extent.x <= r.width + 1.0f && laid.extent.y <= r.height + 1.0f)
            << where.str() << ": text " << PathBelow(o, root) << " \"" << text->text << "\" needs "
            << laid.extent.x << "x" << laid.extent.y << " but has " << r.width << "x" << r.height;
        if (laid.glyphs.empty()) continue;
        CheckBreaks(where.str() + ": text " + PathBelow(o, root), text->text, laid);
        glm::vec2 gmin(1e9f), gmax(-1e9f);
        for (const engine::GlyphQuad& g : laid.glyphs) {
          gmin = glm::min(gmin, g.min);
          gmax = glm::max(gmax, g.max);
        }
        // Glyph quads are relative to the rectangle's bottom-left corner.
        const Box b = ScreenBox(rect, r.min() + gmin, r.min() + gmax);
        drawn.push_back(
            {PathBelow(o, root) + " \"" + text->text + "\"", b, nullptr, b, false, true});
        EXPECT_TRUE(b.Inside(playfield_))
            << where.str() << ": text " << PathBelow(o, root) << " \"" << text->text << "\" at "
            << b << " leaves the playfield " << playfield_;
      }
    }
    CheckFrames(where.str(), drawn);
    CheckTextsClearOfImages(where.str(), drawn);
  }

  // Whatever is drawn over a frame and reaches into it stays inside the frame's line, clear of
  // its rounded corners: a text, a badge or a button across the line reads as broken. Once
  // something covers the whole frame (a shade under a popup), what follows is not on it.
  // A text lies wholly on an image or clear of it: a label running into a bar or an icon beside
  // it reads as cut. Looking down from the text, the first image that holds it whole is its
  // backdrop and hides what lies further below; looking up, one that covers it whole (a popup's
  // shade) hides the text itself.
  static void CheckTextsClearOfImages(const std::string& where, const auto& drawn) {
    const auto runsInto = [&](const auto& text, const auto& image) {
      if (image.text) return false;
      if (text.box.Inside(image.box)) return true;  // stop looking
      if (text.box.Overlaps(image.box))
        ADD_FAILURE() << where << ": " << text.path << " at " << text.box << " runs into "
                      << image.path << " at " << image.box;
      return false;
    };
    for (size_t t = 0; t < drawn.size(); ++t) {
      if (!drawn[t].text) continue;
      for (size_t i = t; i-- > 0;)
        if (runsInto(drawn[t], drawn[i])) break;
      for (size_t i = t + 1; i < drawn.size(); ++i)
        if (runsInto(drawn[t], drawn[i])) break;
    }
  }

  void CheckFrames(const std::string& where, const auto& drawn) const {
    const float clearance = kFrameClearance * (playfield_.max.x - playfield_.min.x) / 1080.0f;
    for (size_t f = 0; f < drawn.size(); ++f) {
      if (!drawn[f].frame) continue;
      const Box& frame = drawn[f].cover;
      const Inner inner = InnerOf(*drawn[f].frame, frame, clearance);
      for (size_t o = f + 1; o < drawn.size(); ++o) {
        const Box& b = drawn[o].box;
        if (frame.Inside(b)) break;
        if (!b.Overlaps(frame)) continue;
        EXPECT_TRUE(inner.Holds(b, drawn[o].round))
            << where << ": " << drawn[o].path << " at " << b << " crosses the frame line of "
            << drawn[f].path << " (inside " << inner.box << ")";
      }
    }
  }

  // A wrapped text leaves no word alone on its last line, starts no line with closing
  // punctuation or a small kana, and breaks a text that marks its break points only there.
  static void CheckBreaks(const std::string& where, const std::string& text,
                          const engine::TextLayoutResult& laid) {
    if (laid.lineCount < 2) return;
    const LineBreaks breaks = ReadBreaks(text, laid);
    for (size_t l = 1; l < breaks.lines.size(); ++l) {
      const auto& chars = breaks.lines[l].chars;
      if (chars.empty()) continue;
      EXPECT_FALSE(NoLineStart(chars.front())) << where << " \"" << text << "\": line " << l + 1
                                               << " starts with \"" << Utf8(chars.front()) << "\"";
    }
    EXPECT_TRUE(breaks.brokenInsideAt.empty())
        << where << " \"" << text << "\": breaks inside a word before \"" << breaks.brokenInsideAt
        << "\"";
    // A lone last word is one the text could have spared: its paragraph holds more words than
    // lines.
    int words = 0;
    for (const auto& line : breaks.lines) words += line.words;
    if (words > static_cast<int>(breaks.lines.size()) && text.find('\n') == std::string::npos) {
      EXPECT_GE(breaks.lines.back().words, 2) << where << " \"" << text << "\": the last of "
                                              << breaks.lines.size() << " lines holds one word";
    }
  }

  std::string LanguageName() const {
    static const char* names[] = {"EN", "ES", "PT", "RU", "JA", "CH"};
    return names[static_cast<int>(logic->globalData->currentLanguage)];
  }

  // Shows a panel through `show`, lets it settle and checks it in every language.
  void CheckInEveryLanguage(engine::GameObject* root, const std::string& what,
                            const std::function<void()>& show) {
    for (int language = 0; language < 6; ++language) {
      logic->globalData->ChangeLanguage(static_cast<game::TextLanguage>(language));
      show();
      Step(kSettleFrames);
      Check(root, what);
    }
    logic->globalData->ChangeLanguage(game::TextLanguage::EN);
  }

  glm::ivec2 screen_{0};
  Box playfield_{};
};

TEST_P(LayoutCheck, EveryPanelAndTheHudFitTheVisibleSafePlayfield) {
  CheckInEveryLanguage(ui->mainMenuPanel->gameObject(), "main menu",
                       [&] { ui->ShowMainMenuPanel(); });
  CheckInEveryLanguage(ui->mainMenuPanel->gameObject(), "main menu asking to quit", [&] {
    ui->ShowMainMenuPanel();
    ui->mainMenuPanel->AskToQuit();
  });
  CheckInEveryLanguage(ui->settingsPanel->gameObject(), "settings",
                       [&] { ui->ShowSettingsPanel(); });
  CheckInEveryLanguage(ui->languagePanel->gameObject(), "language",
                       [&] { ui->ShowLanguagePanel(); });
  for (int entry = 0; entry < game::StylePanel::kEntryCount; ++entry)
    CheckInEveryLanguage(ui->stylePanel->gameObject(), "style entry " + std::to_string(entry), [&] {
      ui->ShowStylePanel();
      ui->stylePanel->current = entry;
      ui->stylePanel->RefreshData();
    });
  for (int ship = 0; ship < 5; ++ship)
    CheckInEveryLanguage(ui->shipPanel->gameObject(), "ship " + std::to_string(ship), [&] {
      ui->ShowShipPanel();
      ui->shipPanel->current = std::min(ship, ui->shipPanel->max - 1);
      ui->shipPanel->RefreshData();
    });
  // The social panels with every row filled: half the achievements reached (with the longest
  // texts, a date), every board full of the widest scores, the last one marked.
  platform.SetCalendarDate("2026-12-25");
  engine::SocialService& social = platform.Social();
  for (int a = 0; a < game::SocialManager::kAchievementCount; a += 2)
    social.ReportProgress(
        game::SocialManager::Identifier(static_cast<game::SocialManager::AchievementsName>(a)), 100,
        nullptr);
  for (int b = 0; b < game::SocialManager::kLeaderBoardCount; ++b)
    for (int i = 0; i < 10; ++i)
      social.ReportScore(
          game::SocialManager::Identifier(static_cast<game::SocialManager::LeaderBoardsName>(b)),
          99999990 + i, 10 + i, nullptr);
  CheckInEveryLanguage(ui->achievementsPanel->gameObject(), "achievements",
                       [&] { ui->ShowAchievementsPanel(); });
  for (int board = 0; board < game::SocialManager::kLeaderBoardCount; ++board)
    CheckInEveryLanguage(ui->leaderboardsPanel->gameObject(),
                         "leaderboard " + std::to_string(board), [&] {
                           ui->ShowLeaderboardsPanel();
                           ui->leaderboardsPanel->current = board;
                           ui->leaderboardsPanel->RefreshData();
                         });
  CheckInEveryLanguage(ui->shopPanel->gameObject(), "shop", [&] { ui->ShowShopPanel(); });
  CheckInEveryLanguage(ui->runePanel->gameObject(), "rune", [&] { ui->ShowRunePanel(); });
  CheckInEveryLanguage(ui->gameOverPanel->gameObject(), "game over (victory)",
                       [&] { ui->ShowGameOverPanel(true); });
  CheckInEveryLanguage(ui->gameOverPanel->gameObject(), "game over (defeat)",
                       [&] { ui->ShowGameOverPanel(false); });

  // A run: the HUD with every element, the pause menu over it and each lesson overlay.
  ui->ShowLevel();
  data(logic->mainStage).stageStarted = true;
  Step(kSettleFrames);
  CheckInEveryLanguage(ui->hudPanel->gameObject(), "HUD", [&] {
    ui->ShowLevel();
    ui->hudPanel->ShowLevelText();
  });
  CheckInEveryLanguage(ui->pausePanel->gameObject(), "pause", [&] { ui->ShowPausePanel(); });
  game::TutorialPanel* lessons = ui->tutorialPanel;
  const std::pair<const char*, void (game::TutorialPanel::*)()> overlays[] = {
      {"hold lesson", &game::TutorialPanel::ShowMainHoldPanel},
      {"hold lesson, second text", &game::TutorialPanel::ChangeMainHoldPanelText},
      {"shoot lesson", &game::TutorialPanel::ShowMainShootPanel},
      {"shield lesson", &game::TutorialPanel::ShowMainShieldPanel},
      {"bars lesson", &game::TutorialPanel::ShowMainBarsPanel},
      {"bars lesson, second text", &game::TutorialPanel::ChangeMainBarsPanelText},
      {"charge lesson", &game::TutorialPanel::ShowMainChargePanel},
      {"dodge lesson", &game::TutorialPanel::ShowDodgePanel},
      {"mirror lesson", &game::TutorialPanel::ShowMirrorPanel},
      {"circle lesson", &game::TutorialPanel::ShowCirclePanel},
  };
  for (const auto& [name, show] : overlays)
    CheckInEveryLanguage(lessons->gameObject(), name, [&, show = show] { (lessons->*show)(); });
}

// The HUD is a thin strip along the top: the rune and the boss, which park up the field, fight
// below its lowest element all the while they are on the field, the ship left unharmed so the
// fight goes on. Their extent is their pieces' colliders; the first seconds, while they come
// down from above, do not count.
TEST_P(LayoutCheck, TheRuneAndTheBossFightBelowTheHud) {
  logic->invincible = true;
  struct Case {
    const char* what;
    int level;  // from 0; the last sublevel holds the rune, or at the fifth level the boss
    game::EnemyType type;
  };
  for (const Case& c :
       {Case{"rune", 1, game::EnemyType::MAIN_RUNE}, Case{"boss", 4, game::EnemyType::MAIN_BOSS}}) {
    logic->StartRunAt(c.level, 3, game::StageType::MAIN);
    Step(kSettleFrames);
    // The HUD's elements in world units.
    std::vector<std::pair<std::string, Box>> hud;
    for (engine::GameObject* o :
         {ui->hudPanel->shipAmmoPanel, ui->hudPanel->shipShieldPanel, ui->hudPanel->shipHealthPanel,
          ui->hudPanel->coinCounterPanel, ui->hudPanel->pauseButton}) {
      auto* rect = o->GetComponent<engine::RectTransform>();
      const Box b = ScreenBox(rect, rect->rect().min(), rect->rect().max());
      auto world = [&](glm::vec2 p) {
        return glm::vec2(
            logic->mainCamera->ViewportToWorldPoint(glm::vec3(p / glm::vec2(screen_), 0.0f)));
      };
      hud.emplace_back(o->name, Box{world(b.min), world(b.max)});
    }
    int seen = 0;
    for (int second = 1; second <= 30; ++second) {
      Step(30);
      // The rune and the boss stand on the field as props: they do not hold the stage open.
      for (game::EnemyBase* e : data(logic->mainStage).activeProps) {
        if (e->type != c.type || second <= 8) continue;
        ++seen;
        for (game::EnemyPiece* piece : e->pieces) {
          auto* collider = piece->GetComponent<engine::Collider2D>();
          if (!collider || !piece->gameObject()->activeInHierarchy()) continue;
          const engine::Bounds2D bounds = collider->bounds();
          const glm::vec2 min = bounds.min(), max = bounds.max();
          for (const auto& [name, box] : hud)
            EXPECT_FALSE(std::min(max.x, box.max.x) > std::max(min.x, box.min.x) &&
                         std::min(max.y, box.max.y) > std::max(min.y, box.min.y))
                << c.what << " piece " << piece->gameObject()->name << " at " << GetParam().name
                << " is under the HUD's " << name << " after " << second << " s";
        }
      }
    }
    EXPECT_GT(seen, 0) << "no " << c.what << " on the field at " << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheck,
                         ::testing::Values(Window{"540x960", {540, 960}, false},
                                           Window{"360x640", {360, 640}, false},
                                           Window{"720x1280", {720, 1280}, false},
                                           Window{"1080x1920", {1080, 1920}, false},
                                           Window{"1080x2400", {1080, 2400}, false},
                                           Window{"1920x1080", {1920, 1080}, false},
                                           Window{"2400x1080", {2400, 1080}, false},
                                           Window{"1080x2400 with a notch", {1080, 2400}, true},
                                           Window{"540x960 with a notch", {540, 960}, true}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                           std::string n = info.param.name;
                           std::replace_if(
                               n.begin(), n.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return n;
                         });

}  // namespace
}  // namespace gametest
