/*
 * Draws a band of frame statistics over the game, averaged over windows of at least half a second.
 * SetVisible builds the UI on first showing and restarts the averaging; AfterFrame adds the
 * renderer's counters and rewrites the text when a window is full. They share windowStart_, where
 * a negative value means that no window is open. DesktopApp calls AfterFrame once per presented
 * batch, so the fps shown counts presented frames, not game steps.
 */
#include "app/velmaric/StatsOverlay.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace velmaric {
namespace {

constexpr double kWindow = 0.5;  // seconds per average

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every thread of the process: the rasteriser's workers are where a software-GL frame goes.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

StatsOverlay::StatsOverlay(engine::Engine& engine, engine::Renderer& renderer)
    : engine_(engine), renderer_(renderer) {}

void StatsOverlay::Create() {
  engine::GameObject* root =
      engine_.scenes().activeScene().CreateGameObject("StatsOverlay", nullptr, true);
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 32000;  // over every panel
  engine::GameObject* band = engine_.scenes().activeScene().CreateGameObject("Band", root, true);
  auto* rect = band->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0.0f, 1.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetPivot({0.0f, 1.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  // With both anchors on the top edge, the band spans its parent's width and hangs 64 units down.
  rect->SetSizeDelta({0.0f, 64.0f});
  band->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
  engine::GameObject* label = engine_.scenes().activeScene().CreateGameObject("Text", band, true);
  auto* textRect = label->AddComponent<engine::RectTransform>();
  textRect->SetAnchorMin({0.0f, 0.0f});
  textRect->SetAnchorMax({1.0f, 1.0f});
  textRect->SetSizeDelta({-24.0f, -8.0f});
  text_ = label->AddComponent<engine::Text>();
  text_->fontSize = 40;
  text_->alignment = engine::TextAnchor::MiddleLeft;
  text_->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text_->color = {0.6f, 1.0f, 0.6f, 1.0f};
  text_->raycastTarget = false;
  // Neither the text nor the band may catch pointer events meant for the game beneath.
  band->GetComponent<engine::Image>()->raycastTarget = false;
  // Create does not run again once root_ is set, so the objects have to outlive scene changes.
  engine::DontDestroyOnLoad(root);
  root_ = root;
}

void StatsOverlay::SetVisible(bool visible) {
  visible_ = visible;
  renderer_.SetCountPixels(visible);
  if (visible && !root_) Create();
  if (root_) root_->SetActive(visible);
  // Drops any open window, so time spent hidden does not enter an average.
  windowStart_ = -1.0;
}

void StatsOverlay::AfterFrame() {
  if (!visible_) return;
  const double now = WallSeconds(), cpu = CpuSeconds();
  // The first frame only sets the starting point: its work was done before these clock readings.
  if (windowStart_ < 0.0) {
    windowStart_ = now;
    cpuStart_ = cpu;
    frames_ = 0;
    drawCalls_ = pixels_ = 0.0;
    return;
  }
  ++frames_;
  drawCalls_ += renderer_.stats().drawCalls;
  pixels_ += renderer_.stats().pixels;
  const double elapsed = now - windowStart_;
  if (elapsed < kWindow) return;
  const glm::ivec2 screen = engine::Screen::size();
  const double playfield = static_cast<double>(screen.x) * screen.y;
  char buffer[160];
  // Divides by the measured time, not kWindow: 15 frames in 0.5 s using 0.3 s of CPU show 30 fps
  // and 20.0 ms. CPU time sums all threads, so it can exceed the frame's duration. On a 1080x1920
  // screen, 4,147,200 pixels a frame show as 2.00x and 4.15 M px.
  std::snprintf(buffer, sizeof buffer, "%.0f fps  cpu %.1f ms  %.0f draws  fill %.2fx (%.2f M px)",
                frames_ / elapsed, (cpu - cpuStart_) * 1000.0 / frames_, drawCalls_ / frames_,
                playfield > 0 ? pixels_ / frames_ / playfield : 0.0, pixels_ / frames_ * 1e-6);
  line_ = buffer;
  if (text_) text_->text = line_;
  // The next window starts from the same readings, leaving no gap between averages.
  windowStart_ = now;
  cpuStart_ = cpu;
  frames_ = 0;
  drawCalls_ = pixels_ = 0.0;
}

}  // namespace velmaric
