// velmaric-web: the game in a browser, on a WebGL 1 canvas with Web Audio. The page
// (page/index.html) loads this program with the data and sprites preloaded under /data and
// /assets; the browser then drives the frames.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/boot/GameBoot.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataError.h"
#include "engine/data/StateReports.h"
#include "engine/io/PreferenceStore.h"
#include "engine/platform/web/WebAudioOutput.h"
#include "engine/platform/web/WebError.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/dev/DesignerStart.h"

namespace {

// Everything the page's game runs on, in the desktop's order: the canvas and its context, the
// renderer, the boot (assets, engine, systems), then the first scene. It lives as long as the
// page, so it is never torn down.
class WebApp {
 public:
  WebApp() {
    platform_ = std::make_unique<engine::WebPlatform>();
    engine::Log::Info(platform_->glDescription());
    renderer_ = std::make_unique<engine::GlRenderer>();
    if (!renderer_->Init())
      throw engine::WebError("cannot start the WebGL renderer: " + renderer_->lastError());

    velmaric::BootOptions options;
    options.dataRoot = "/";
    options.assetRoot = "/assets";
    boot_ = std::make_unique<velmaric::GameBoot>(*platform_, options);
    boot_->render().SetRenderer(renderer_.get());
    platform_->audio()->SetSource(
        [mixer = &boot_->audio()](float* samples, int frames) { mixer->Mix(samples, frames); });
    platform_->SetViewportResolver([render = &boot_->render()](glm::ivec2 drawable) {
      render->SetFramebufferSize(drawable);
      return render->viewport();
    });
    // A phone may drop a page in the background without another word: what is kept in memory
    // goes to localStorage now.
    platform_->SetBackgroundHandler([this] { boot_->engine().preferences().Save(); });
    // A lost context takes every GL object with it. The page keeps the CPU copy of every
    // texture (the atlas pages and glyphs are never released here), so a new renderer on the
    // returned context uploads them again as it draws them; meanwhile the game runs undrawn.
    platform_->SetContextHandler([this](bool restored) {
      boot_->render().SetRenderer(nullptr);
      renderer_.reset();
      if (!restored) return;
      auto renderer = std::make_unique<engine::GlRenderer>();
      if (!renderer->Init()) {
        engine::WebPlatform::ShowFatalError("cannot start the WebGL renderer again: " +
                                            renderer->lastError());
        platform_->Quit();
        return;
      }
      renderer_ = std::move(renderer);
      boot_->render().SetRenderer(renderer_.get());
    });
    engine::WebPage::SetStateReport([this] {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      engine::StateReports::DumpAll(out);
      out["viewport"] = ViewportOnThePage();
      out["buttons"] = ButtonsOnThePage();
      return out.dump();
    });

    // `?start=LEVEL:STAGE` is the designer's --start of the other programs: a run straight on
    // one stage (the page's tests visit a side stage so). A bad value stops the page saying why.
    std::optional<game::DesignerStart::Request> start;
    if (const std::optional<std::string> text = engine::WebPage::AddressParameter("start")) {
      std::string error;
      start = game::DesignerStart::Parse(*text, error);
      if (!start) throw engine::WebError("the page's address: " + error);
    }

    engine::SceneManager& scenes = boot_->engine().scenes();
    scenes.LoadSceneImmediate(scenes.UseSceneArgument("splash"));
    if (start) game::DesignerStart::Attach(*start);
    engine::WebPage::Ready();
  }

  // The letterboxed playfield in the page's CSS pixels from the canvas's top left.
  nlohmann::ordered_json ViewportOnThePage() const {
    const glm::vec2 css = platform_->cssSize();
    const glm::ivec2 drawable = platform_->drawableSize();
    const glm::ivec4 viewport = boot_->render().viewport();
    if (css.x <= 0 || css.y <= 0 || drawable.x <= 0 || drawable.y <= 0) return nullptr;
    const glm::vec2 perCss = glm::vec2(drawable) / css;
    return {{"x", static_cast<float>(viewport.x) / perCss.x},
            {"y", static_cast<float>(drawable.y - viewport.y - viewport.w) / perCss.y},
            {"width", static_cast<float>(viewport.z) / perCss.x},
            {"height", static_cast<float>(viewport.w) / perCss.y}};
  }

  // Every button that takes a press now, by object name, with its rectangle in the page's CSS
  // pixels: where a finger on the page would have to go.
  nlohmann::ordered_json ButtonsOnThePage() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const glm::vec2 css = platform_->cssSize();
    const glm::ivec2 drawable = platform_->drawableSize();
    const glm::ivec4 viewport = boot_->render().viewport();
    if (css.x <= 0 || css.y <= 0) return list;
    const glm::vec2 perCss = glm::vec2(drawable) / css;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      if (!button->IsInteractable()) continue;
      auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
      if (!rect) continue;
      glm::vec3 corners[4];
      rect->GetWorldCorners(corners);
      glm::vec2 low = glm::vec2(corners[0]), high = glm::vec2(corners[0]);
      for (const glm::vec3& c : corners) {
        low = glm::min(low, glm::vec2(c));
        high = glm::max(high, glm::vec2(c));
      }
      // Viewport pixels from the bottom left to CSS pixels from the canvas's top left.
      auto toCss = [&](glm::vec2 p) {
        return glm::vec2((p.x + static_cast<float>(viewport.x)) / perCss.x,
                         (static_cast<float>(drawable.y - viewport.y) - p.y) / perCss.y);
      };
      glm::vec2 topLeft = toCss({low.x, high.y}), bottomRight = toCss({high.x, low.y});
      list.push_back({{"name", button->gameObject()->name},
                      {"x", topLeft.x},
                      {"y", topLeft.y},
                      {"width", bottomRight.x - topLeft.x},
                      {"height", bottomRight.y - topLeft.y}});
    }
    return list;
  }

  void Run() {
    platform_->RunFrames([this] {
      try {
        boot_->engine().Tick();
      } catch (const engine::DataError& e) {
        // Bad data met during play stops the game as it stops the desktop one, on the page.
        engine::WebPlatform::ShowFatalError(e.what());
        platform_->Quit();
      }
    });
  }

 private:
  std::unique_ptr<engine::WebPlatform> platform_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::unique_ptr<velmaric::GameBoot> boot_;
};

}  // namespace

int main() {
  try {
    // Never freed: the browser keeps calling into it after main returns.
    WebApp* app = new WebApp();
    app->Run();
    return 0;
  } catch (const engine::DataError& e) {
    engine::WebPlatform::ShowFatalError(e.what());
  } catch (const engine::WebError& e) {
    engine::WebPlatform::ShowFatalError(e.what());
  }
  return 2;
}
