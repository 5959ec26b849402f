#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <cstdlib>

#include <GLES2/gl2.h>

#include "engine/core/Log.h"
#include "engine/data/JsonDocumentFormat.h"
#include "engine/platform/CalendarDate.h"
#include "engine/platform/web/LocalStoragePreferenceBackend.h"
#include "engine/platform/web/WebAudioOutput.h"
#include "engine/platform/web/WebError.h"
#include "engine/platform/web/WebInput.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/social/DeviceSocialService.h"

namespace {

// The first of the browser's languages that names a two-letter language ("pt-BR" -> "pt"),
// else "en" (malloc'd).
// clang-format off
EM_JS(char*, velmaric_language, (), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
  for (const tag of list) {
    const m = /^([a-zA-Z]{2})(?![a-zA-Z])/.exec(tag || "");
    if (m) return allocateUTF8(m[1].toLowerCase());
  }
  return allocateUTF8("en");
});
// clang-format on

// The safe-area insets in CSS pixels (top, right, bottom, left), read from a probe element
// padded with env(safe-area-inset-*), made on first use.
// clang-format off
EM_JS(void, velmaric_safe_insets, (float* out), {
  let probe = document.getElementById("velmaric-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "velmaric-safe-area";
    probe.style.cssText =
        "position:fixed;top:0;left:0;width:0;height:0;visibility:hidden;" +
        "pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
        "env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  const s = getComputedStyle(probe);
  const px = (v) => parseFloat(v) || 0;
  HEAPF32[(out >> 2) + 0] = px(s.paddingTop);
  HEAPF32[(out >> 2) + 1] = px(s.paddingRight);
  HEAPF32[(out >> 2) + 2] = px(s.paddingBottom);
  HEAPF32[(out >> 2) + 3] = px(s.paddingLeft);
});
// clang-format on

// pagehide has no html5.h callback; it is the last word a phone"s browser gives before it
// drops the page.
// clang-format off
EM_JS(void, velmaric_listen_pagehide, (), {
  window.addEventListener("pagehide", () => Module._velmaric_page_visibility(0));
  window.addEventListener(
      "pageshow", () => {
        if (document.visibilityState === "visible") Module._velmaric_page_visibility(1);
      });
});
// clang-format on

// clang-format off
EM_JS(int, velmaric_page_visible, (), { return document.visibilityState !== "hidden"; });
// clang-format on

// clang-format off
EM_JS(void, velmaric_show_error, (const char* text), {
  const message = UTF8ToString(text);
  if (typeof Module.velmaricFatal === "function")
    Module.velmaricFatal(message);
  else
    console.error(message);
});
// clang-format on

engine::WebPlatform* platform = nullptr;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<engine::WebPlatform*>(self)->VisibilityChanged(!e->hidden);
  return EM_FALSE;
}

// Saying "handled" to webglcontextlost is the page's preventDefault(): without it the browser
// never gives the context back and the canvas stays black.
EM_BOOL OnContextLost(int, const void*, void* self) {
  static_cast<engine::WebPlatform*>(self)->ContextChanged(false);
  return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* self) {
  static_cast<engine::WebPlatform*>(self)->ContextChanged(true);
  return EM_TRUE;
}

void OnFrame(void* self) { static_cast<engine::WebPlatform*>(self)->Frame(); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmaric_page_visibility(int visible) {
  if (platform) platform->VisibilityChanged(visible != 0);
}

namespace engine {

WebPlatform::WebPlatform(const WebPlatformOptions& options) : canvas_(options.canvas) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  // Opaque, so the page never shows through the playfield; a stencil for sprite masks.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  if (context <= 0)
    throw WebError("this browser cannot draw the game: it needs WebGL 1, which is off or missing");
  context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glDescription_ = std::string(version ? version : "WebGL") + " on " +
                   (renderer ? renderer : "an unknown renderer");

  char* language = velmaric_language();
  language_ = language ? language : "en";
  std::free(language);
  preferences_ = std::make_unique<LocalStoragePreferenceBackend>(options.storageItem);
  social_ =
      std::make_unique<DeviceSocialService>(std::make_unique<LocalStoragePreferenceBackend>(
                                                options.socialItem, JsonDocumentFormat::Instance()),
                                            LocalCalendarDate);
  input_ = std::make_unique<WebInput>(canvas_);
  audio_ = std::make_unique<WebAudioOutput>();
  Log::Info(audio_->description());

  platform = this;
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(canvas_.c_str(), this, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(canvas_.c_str(), this, EM_FALSE, OnContextRestored);
  velmaric_listen_pagehide();
  visible_ = velmaric_page_visible() != 0;
  RefreshGeometry(true);
}

WebPlatform::~WebPlatform() {
  emscripten_cancel_main_loop();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  if (platform == this) platform = nullptr;
  audio_.reset();
  input_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

double WebPlatform::Now() { return emscripten_get_now() / 1000.0; }

void WebPlatform::SetViewportResolver(ViewportResolver resolver) {
  resolver_ = std::move(resolver);
  RefreshGeometry(true);
}

void WebPlatform::RefreshGeometry(bool force) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  if (!(ratio > 0)) ratio = 1;
  glm::ivec2 drawable{static_cast<int>(std::lround(cssW * ratio)),
                      static_cast<int>(std::lround(cssH * ratio))};
  glm::vec4 insets;
  velmaric_safe_insets(&insets.x);
  // A hidden or collapsed canvas has no pixels; the last picture's geometry stays meanwhile.
  if (drawable.x <= 0 || drawable.y <= 0) return;
  glm::vec2 css{static_cast<float>(cssW), static_cast<float>(cssH)};
  if (!force && drawable == drawable_ && css == css_ && insets == insets_) return;
  if (drawable != drawable_)
    emscripten_set_canvas_element_size(canvas_.c_str(), drawable.x, drawable.y);
  drawable_ = drawable;
  css_ = css;
  insets_ = insets;
  viewport_ = resolver_ ? resolver_(drawable_) : glm::ivec4(0, 0, drawable_.x, drawable_.y);
  input_->SetGeometry(css_, drawable_, viewport_);

  // The safe rectangle in canvas pixels from the bottom left, then inside the playfield.
  glm::vec2 scale = glm::vec2(drawable_) / css_;
  glm::vec2 low{insets_.w * scale.x, insets_.z * scale.y};
  glm::vec2 high{static_cast<float>(drawable_.x) - insets_.y * scale.x,
                 static_cast<float>(drawable_.y) - insets_.x * scale.y};
  glm::vec2 origin{static_cast<float>(viewport_.x), static_cast<float>(viewport_.y)};
  glm::vec2 size{static_cast<float>(viewport_.z), static_cast<float>(viewport_.w)};
  low = glm::clamp(low - origin, glm::vec2(0.0f), size);
  high = glm::clamp(high - origin, glm::vec2(0.0f), size);
  safeArea_ = {low.x, low.y, high.x - low.x, high.y - low.y};
}

void WebPlatform::PollEvents(InputState& input) {
  // Cheap to ask every frame, and it catches what no event announces (a zoom, a move to a
  // screen of another pixel ratio, a browser bar sliding away).
  RefreshGeometry(false);
  input_->Drain(input);
}

void WebPlatform::VisibilityChanged(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible) {
    input_->ReleaseAll();
    audio_->Suspend(true);
    if (background_) background_();
  } else {
    audio_->Suspend(false);
    if (foreground_) foreground_();
  }
}

void WebPlatform::ContextChanged(bool restored) {
  Log::Info(restored ? "the WebGL context is back" : "the WebGL context was lost");
  if (restored) emscripten_webgl_make_context_current(context_);
  if (contextHandler_) contextHandler_(restored);
}

void WebPlatform::RunFrames(std::function<void()> frame) {
  frame_ = std::move(frame);
  emscripten_set_main_loop_arg(OnFrame, this, 0, EM_FALSE);
}

void WebPlatform::Frame() {
  if (quitRequested_) {
    emscripten_cancel_main_loop();
    return;
  }
  // The display may refresh at 60 or 120 Hz; a game asking for 30 skips the refreshes in
  // between. A little slack keeps a frame that comes a hair early from waiting a whole one.
  double now = Now();
  if (targetFrameRate_ > 0 && lastFrame_ >= 0 && now - lastFrame_ < 1.0 / targetFrameRate_ - 0.004)
    return;
  lastFrame_ = now;
  if (frame_) frame_();
}

void WebPlatform::ShowFatalError(const std::string& message) {
  velmaric_show_error(message.c_str());
}

}  // namespace engine
