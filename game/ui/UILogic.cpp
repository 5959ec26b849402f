/*
 * Connects gameplay events to the panels, fits camera and UI to the device screen, and routes the
 * Escape and quit keys. Awake raises the covers and registers the listeners; the scene's start
 * event then runs Init, which fits the screen and switches every panel off before the first one is
 * shown. From then on the Show methods funnel into ShowOnly, which tells each panel whether it is
 * the one to be up. Update compares the screen with the last fitted values and repeats the fit on
 * a change. The fit also writes the visible world bounds into the shared ConfigUI. OnDestroy
 * undoes the listeners while the hub that owns the events still exists.
 */
#include "game/ui/UILogic.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/InputState.h"
#include "engine/platform/SocialService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/config/ConfigUI.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/social/SocialManager.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/DamageAlert.h"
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

namespace game {

namespace {

// Narrower than this (9:16) and the camera keeps the design width instead of the height.
constexpr float kDesignAspect = 0.5625f;

}  // namespace

// The names passed here are the keys under which the scene's references are visited, so renaming a
// string breaks the link to existing scene data even if the member keeps its name.
void UILogic::Fields(engine::FieldVisitor& v) {
  v("canvas", canvas);
  v("cam", cam);
  v("gameOverPanel", gameOverPanel);
  v("hudPanel", hudPanel);
  v("mainMenuPanel", mainMenuPanel);
  v("pausePanel", pausePanel);
  v("runePanel", runePanel);
  v("shipPanel", shipPanel);
  v("shopPanel", shopPanel);
  v("stylePanel", stylePanel);
  v("settingsPanel", settingsPanel);
  v("languagePanel", languagePanel);
  v("tutorialPanel", tutorialPanel);
  v("achievementsPanel", achievementsPanel);
  v("leaderboardsPanel", leaderboardsPanel);
  v("fadePanel", fadePanel);
  v("blackPanel", blackPanel);
  v("wrapperRect", wrapperRect);
  v("mainTransition", mainTransition);
  v("dodgeTransition", dodgeTransition);
  v("mirrorTransition", mirrorTransition);
  v("circleTransition", circleTransition);
}

namespace {

// Adds the handler and stores a matching removal in undo. The removal holds the event by reference
// and the token by value, so it may run only while the event still exists; OnDestroy checks for
// the hub for that reason.
template <class... Args, class Handler>
void Listen(GameEvent<Args...>& event, Handler handler, std::vector<std::function<void()>>& undo) {
  const int token = event.Add(std::move(handler));
  undo.push_back([&event, token] { event.Remove(token); });
}

}  // namespace

void UILogic::Awake() {
  if (canvas) canvas->gameObject()->SetActive(true);
  if (fadePanel) fadePanel->SetActive(true);
  if (blackPanel) blackPanel->SetActive(true);

  // A reference into the hub, not a copy: the undo entries created below keep referring to these
  // same event objects.
  GameEvents& events = LevelHub::Instance()->events;
  Listen(
      events.damageTaken,
      [this] {
        // The panel is checked when the event fires, not when the listener is added, so a scene
        // without a HUD or damage alert ignores the event.
        if (hudPanel && hudPanel->damageAlert) hudPanel->damageAlert->TakeDamage();
      },
      stopListening_);
  // An opening stage clears both the level caption and any tutorial overlay, so neither lies over
  // the new stage.
  Listen(
      events.stageOpened,
      [this] {
        if (hudPanel) hudPanel->HideLevelText();
        HideTutorialPanel();
      },
      stopListening_);
  Listen(
      events.wavesStarted,
      [this] {
        if (hudPanel) hudPanel->HideElements();
      },
      stopListening_);
  Listen(
      events.levelCaptionShown,
      [this] {
        if (hudPanel) hudPanel->ShowLevelText();
      },
      stopListening_);
  Listen(
      events.levelCaptionHidden,
      [this] {
        if (hudPanel) hudPanel->HideLevelText();
      },
      stopListening_);
  Listen(
      events.tutorialShown,
      [this](TutorialStep step) {
        if (tutorialPanel) tutorialPanel->ShowStep(step);
      },
      stopListening_);
  Listen(
      events.tutorialHidden, [this] { HideTutorialPanel(); }, stopListening_);
  Listen(
      events.runeOffered, [this] { ShowRunePanel(); }, stopListening_);
  Listen(
      events.shopOffered, [this] { ShowShopPanel(); }, stopListening_);
  Listen(
      events.runEnded, [this](bool victory) { ShowGameOverPanel(victory); }, stopListening_);
  // Where a platform service signs the player in, it asks once the game is up.
  Listen(
      events.startedUp, [] { SocialManager::Instance()->Authenticate(); }, stopListening_);

  // The drawer captures this and is handed to a service that lives longer than the scene, which is
  // why OnDestroy replaces it with null. Any screen other than Achievements opens the
  // leaderboards.
  SocialManager::Service().SetScreenDrawer([this](engine::SocialService::Screen screen) {
    if (screen == engine::SocialService::Screen::Achievements)
      ShowAchievementsPanel();
    else
      ShowLeaderboardsPanel();
  });
  // Init waits for this event instead of running in Awake.
  Listen(
      events.sceneStarting, [this] { Init(); }, stopListening_);
  // Lifts the fade cover that Awake switched on; the quitting event below brings the same cover
  // back in.
  Listen(
      events.sceneReady, [this] { base::BaseExtensionsUtilities::TransitionOut(fadePanel, false); },
      stopListening_);
  Listen(
      events.sceneQuitting,
      [this] { base::BaseExtensionsUtilities::TransitionIn(fadePanel, false, false); },
      stopListening_);
  Listen(
      events.runRecordMade,
      [this] {
        if (hudPanel) hudPanel->ResetCoinCounters();
      },
      stopListening_);
  Listen(
      events.runBegun,
      [this] {
        if (hudPanel && hudPanel->damageAlert) hudPanel->damageAlert->ResetDamage();
      },
      stopListening_);
  // A second way into ShowLevel besides StylePanel::Select, which calls it directly.
  Listen(
      events.runShown, [this] { ShowLevel(); }, stopListening_);
  Listen(
      events.languageChoiceDue, [this] { ShowLanguagePanel(); }, stopListening_);
  Listen(
      events.mainMenuDue, [this] { ShowMainMenuPanel(); }, stopListening_);
  Listen(
      events.stageSwitched,
      [this] {
        if (hudPanel) hudPanel->HideElements();
      },
      stopListening_);
  Listen(
      events.runStepped,
      [this] {
        if (hudPanel) hudPanel->UpdateHUD();
      },
      stopListening_);
}

// The hub may have gone first when the whole scene closes; its events went with it.
void UILogic::OnDestroy() {
  // The service outlives the scene; its screens must not call into a UI that is gone.
  if (engine::Engine::HasCurrent()) SocialManager::Service().SetScreenDrawer(nullptr);
  if (LevelHub::TryInstance())
    for (auto& stop : stopListening_) stop();
  // Cleared in either case: once the hub is gone, the stored removals refer to events that no
  // longer exist and must not be run.
  stopListening_.clear();
}

// Fits the screen first, then prepares the HUD, and switches the panels off last. Turning the
// tutorial panel off here is also what makes its next Show(true) take the first-overlay path.
void UILogic::Init() {
  InitWrapperSize();
  if (hudPanel) hudPanel->Init();
  for (UIPanel* panel : std::initializer_list<UIPanel*>{
           gameOverPanel, hudPanel, mainMenuPanel, pausePanel, runePanel, shipPanel, shopPanel,
           stylePanel, settingsPanel, languagePanel, tutorialPanel, achievementsPanel,
           leaderboardsPanel})
    base::BaseUtility::SetActive(panel, false);
}

// Sets the camera size, places the wrapper, then derives the world bounds and the cover scales
// from the camera. The order matters, since the later steps read the orthographic size set first.
// It can be repeated freely: every result is computed from the design values, not from the
// previous fit.
void UILogic::InitWrapperSize() {
  LevelHub* hub = LevelHub::Instance();
  if (!canvas || !cam) return;
  ConfigUI& ui = *hub->configUI;

  const glm::vec2 size = canvas->size();
  // A canvas without a size would cause a division by zero below. Returning before FitWrapper
  // leaves the remembered screen unchanged, so Update tries again on the next frame while it still
  // differs.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const float designHalf = ui.screenHeight * 0.5f;
  // On a narrow canvas the view grows taller so that the design width still fits. With a design
  // half-height of 8 and a canvas of 1080 by 2160, the size is 8 * 2160 / 1920 = 9; half the width
  // is then 9 * 0.5 = 4.5, the same as 8 * 0.5625.
  if (size.x / size.y < kDesignAspect)
    cam->orthographicSize = designHalf * size.y / (size.x / 9.0f * 16.0f);
  else
    cam->orthographicSize = designHalf;

  FitWrapper(ui);

  const float h = cam->orthographicSize;
  const float a = cam->aspect();
  const glm::vec3 c = cam->transform()->position();
  // orthographicSize is half the view's height, and multiplied by the aspect it gives half the
  // width. A camera at the origin with size 9 and aspect 0.5 sees x from -4.5 to 4.5 and y from -9
  // to 9.
  ui.screenOutsideMinX = c.x - h * a;
  ui.screenOutsideMaxX = c.x + h * a;
  ui.screenOutsideMinY = c.y - h;
  ui.screenOutsideMaxY = c.y + h;

  // The stage-switch covers are drawn for the design height: stretch them over a taller view
  // and keep their top edge where it was.
  const float k = designHalf > 0.0f ? h / designHalf : 1.0f;
  // Moves the cover down by the amount its upper half grew. With a design half-height of 8 and a
  // view of 9, the scale is 1.125 and the offset -1, so a centred cover's top edge goes from 8 to
  // 9 and back to 8.
  const float d = h <= designHalf ? 0.0f : -std::fabs(h - designHalf);
  for (engine::GameObject* cover : {mainTransition, mirrorTransition, dodgeTransition}) {
    if (!cover) continue;
    cover->transform().SetLocalScale({1.0f, k, 1.0f});
    cover->transform().SetLocalPosition({0.0f, d, 0.0f});
  }
  // Scaled equally on both axes, so that the circle stays round instead of being stretched like
  // the other covers. It is not shifted.
  if (circleTransition) circleTransition->transform().SetLocalScale({k, k, 1.0f});
}

// Intersects the safe area with the column that shows the design width, then sizes the wrapper to
// the result.
void UILogic::FitWrapper(const ConfigUI& ui) {
  // Recorded before any early return, so a screen that yields no usable area is not fitted again
  // every frame; Update waits for the next change.
  fittedScreen_ = engine::Screen::size();
  fittedSafeArea_ = engine::Screen::safeArea();
  const glm::vec2 screen(fittedScreen_);
  // On a screen wider than the design the world shows past the design's sides, but the panels
  // and the two buttons belong over the playfield: the wrapper keeps to the column that shows
  // the design width.
  const float designAspect =
      ui.screenHeight > 0.0f ? ui.screenWidth / ui.screenHeight : kDesignAspect;
  // On a screen of 2000 by 1000 with a 9:16 design the column is 562.5 pixels wide and starts at
  // 718.75. On a screen narrower than the design it is the full width and starts at 0.
  const float columnWidth = std::min(screen.x, screen.y * designAspect);
  const engine::Rect column((screen.x - columnWidth) * 0.5f, 0.0f, columnWidth, screen.y);
  const engine::Rect& safe = fittedSafeArea_;
  // The larger minimum and the smaller maximum on each axis give the overlap, so a notch narrows
  // the area only where it reaches into the column.
  const float xMin = std::max(safe.xMin(), column.xMin());
  const float xMax = std::min(safe.xMax(), column.xMax());
  const float yMin = std::max(safe.yMin(), column.yMin());
  const float yMax = std::min(safe.yMax(), column.yMax());
  // With no overlap or no height the wrapper keeps its previous fit, and the division by screen.y
  // below is never reached.
  if (xMax <= xMin || yMax <= yMin || screen.y <= 0.0f) return;
  const engine::Rect area(xMin, yMin, xMax - xMin, yMax - yMin);
  // Scaled by its share of the height alone, a narrowed wrapper would hold less than the
  // reference width that every layout is made for: shrink it further until it does.
  const float shareOfHeight = area.height / screen.y;
  const float widthInUnits = area.width / canvas->scaleFactor();
  // Suppose the reference width is 1080 and the area keeps 0.9 of the height. At 900 units wide
  // the scale is 900 / 972, about 0.93; at 1080 units the quotient exceeds 1 and is capped, so the
  // wrapper is never enlarged.
  const float scale =
      std::min(1.0f, widthInUnits / (canvas->referenceResolution.x * shareOfHeight));
  base::BaseUtility::ResizeSafeAreaWrapper(canvas->gameObject(), wrapperRect, scale, area);
}

void UILogic::Update() {
  // A resize, a fullscreen switch or a moved notch: fit again at once, whatever is on show.
  if (engine::Screen::size() != fittedScreen_ || engine::Screen::safeArea() != fittedSafeArea_)
    InitWrapperSize();
  using engine::Input;
  using engine::Key;
  const bool control = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
  if (control && Input::GetKeyDown(Key::Q) && MainMenuPanel::CanQuit() && !quitting_) {
    // Nothing in this class resets the flag, so once an exit has begun, further Ctrl+Q and Escape
    // presses are ignored. The return also keeps an Escape pressed in the same frame from reaching
    // Back.
    quitting_ = true;
    LevelHub::Instance()->levelLogic->ExitGame();
    return;
  }
  if (Input::GetKeyDown(Key::Escape) && !quitting_) Back();
}

// The first panel in this chain that is shown handles the key, so the order decides if two report
// being shown at once. Game over, rune and shop panels swallow the key, since they appear only in
// the final condition, which rules out pausing.
void UILogic::Back() {
  // A panel that the scene does not have counts as not shown, so the branches below may use their
  // pointer without another check.
  auto shown = [](const UIPanel* panel) { return panel && panel->IsShown(); };
  if (shown(mainMenuPanel)) {
    mainMenuPanel->Back();
  } else if (shown(pausePanel)) {
    pausePanel->ContinueGame();
  } else if (shown(stylePanel)) {
    stylePanel->GoBack();
  } else if (shown(shipPanel)) {
    shipPanel->GoBack();
  } else if (shown(achievementsPanel) || shown(leaderboardsPanel)) {
    ShowMainMenuPanel();
  } else if (shown(settingsPanel)) {
    settingsPanel->ShowMainMenu();
  } else if (shown(languagePanel)) {
    // At the first start a language must be picked; there is nowhere to go back to.
    if (languagePanel->backButton && languagePanel->backButton->activeSelf())
      languagePanel->ShowSettingsPanel();
  } else if (!shown(gameOverPanel) && !shown(runePanel) && !shown(shopPanel) && hudPanel) {
    // In a run: the pause button's own rules decide whether it pauses.
    hudPanel->PauseGame();
  }
}

// Compares each panel's address with shown, so a new panel must be added here or it will stay up
// behind the others. If the requested panel is missing from the scene, shown is null and the
// existing panels are all told to hide. The victory flag reaches the game over panel alone.
void UILogic::ShowOnly(const UIPanel* shown, bool hideTutorial, bool victory) {
  if (gameOverPanel) gameOverPanel->Show(shown == gameOverPanel, victory);
  if (hudPanel) hudPanel->Show(shown == hudPanel);
  if (mainMenuPanel) mainMenuPanel->Show(shown == mainMenuPanel);
  if (pausePanel) pausePanel->Show(shown == pausePanel);
  if (runePanel) runePanel->Show(shown == runePanel);
  if (shipPanel) shipPanel->Show(shown == shipPanel);
  if (shopPanel) shopPanel->Show(shown == shopPanel);
  if (stylePanel) stylePanel->Show(shown == stylePanel);
  if (settingsPanel) settingsPanel->Show(shown == settingsPanel);
  if (languagePanel) languagePanel->Show(shown == languagePanel);
  if (achievementsPanel) achievementsPanel->Show(shown == achievementsPanel);
  if (leaderboardsPanel) leaderboardsPanel->Show(shown == leaderboardsPanel);
  // The tutorial is an overlay and not one of the exclusive panels, so it is handled apart. Hiding
  // it this way also cancels a text swap that is still pending.
  if (hideTutorial && tutorialPanel)
    tutorialPanel->Show(false, tutorialPanel->GetStageDodgePanel());
}

void UILogic::ShowLevel() {
  // A new run may come on a screen of another shape.
  InitWrapperSize();
  // Leaves the tutorial alone, so an overlay already up survives the HUD being shown.
  ShowOnly(hudPanel, false, false);
}

void UILogic::ShowGameOverPanel(bool victory) { ShowOnly(gameOverPanel, true, victory); }
void UILogic::ShowMainMenuPanel() { ShowOnly(mainMenuPanel, true, false); }
// Like ShowLevel, this keeps the tutorial, so pausing during a lesson does not clear its overlay;
// the other panels below take it away.
void UILogic::ShowPausePanel() { ShowOnly(pausePanel, false, false); }
void UILogic::ShowRunePanel() { ShowOnly(runePanel, true, false); }
void UILogic::ShowShipPanel() { ShowOnly(shipPanel, true, false); }
void UILogic::ShowShopPanel() { ShowOnly(shopPanel, true, false); }
void UILogic::ShowStylePanel() { ShowOnly(stylePanel, true, false); }
void UILogic::ShowSettingsPanel() { ShowOnly(settingsPanel, true, false); }
void UILogic::ShowLanguagePanel() { ShowOnly(languagePanel, true, false); }
void UILogic::ShowAchievementsPanel() { ShowOnly(achievementsPanel, true, false); }
void UILogic::ShowLeaderboardsPanel() { ShowOnly(leaderboardsPanel, true, false); }

// Also clears the HUD's extra elements, so the two are removed together whether a lesson ends or a
// new stage opens.
void UILogic::HideTutorialPanel() {
  if (tutorialPanel) tutorialPanel->Show(false, tutorialPanel->GetStageDodgePanel());
  if (hudPanel) hudPanel->HideElements();
}

// Asks the same ConfigUI object that InitWrapperSize writes the visible bounds into, so the hub
// and its UI config must exist when game objects call this.
bool UILogic::IsOutsideScreen(glm::vec3 pos) const {
  return LevelHub::Instance()->configUI->IsOutsideScreen(pos);
}

bool UILogic::IsOutsideSafeArea(glm::vec3 pos) const {
  return LevelHub::Instance()->configUI->IsOutsideSafeArea(pos);
}

}  // namespace game
