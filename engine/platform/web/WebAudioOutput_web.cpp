#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/web/WebAudioOutput.h"

namespace {

engine::WebAudioOutput* output = nullptr;

// Builds the context and the processor; returns a description (malloc'd), empty on failure.
// Module.velmaricAudio is the context, for the page (and its tests) to look at.
// clang-format off
EM_JS(char*, velmaric_audio_open, (int rate, int frames, int channels), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return allocateUTF8("");
  let context;
  try {
    context = new Context({sampleRate : rate});
  } catch (e) {
    context = new Context();
  }
  const processor = context.createScriptProcessor(frames, 0, channels);
  processor.onaudioprocess = (event) => {
    const out = event.outputBuffer;
    const n = out.length;
    const base = Module._velmaric_audio_fill(n) >> 2;
    const left = out.getChannelData(0), right = out.getChannelData(1);
    for (let i = 0; i < n; ++i) {
      left[i] = HEAPF32[base + 2 * i];
      right[i] = HEAPF32[base + 2 * i + 1];
    }
  };
  processor.connect(context.destination);
  const resume = () => {
    if (context.state !== "running" && !Module.velmaricAudioHeld) context.resume();
  };
  for (const type of ["touchstart", "touchend", "mousedown", "keydown", "pointerdown"])
    window.addEventListener(type, resume, {capture : true, passive : true});
  Module.velmaricAudio = context;
  Module.velmaricAudioProcessor = processor;
  return allocateUTF8("Web Audio at " + context.sampleRate + " Hz, " + frames + " frames a pull");
});
// clang-format on

// clang-format off
EM_JS(void, velmaric_audio_suspend, (int suspend), {
  const context = Module.velmaricAudio;
  Module.velmaricAudioHeld = !!suspend;
  if (!context) return;
  if (suspend)
    context.suspend();
  else
    context.resume();
});
// clang-format on

// clang-format off
EM_JS(void, velmaric_audio_close, (), {
  if (Module.velmaricAudioProcessor) Module.velmaricAudioProcessor.disconnect();
  if (Module.velmaricAudio) Module.velmaricAudio.close();
  Module.velmaricAudio = null;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float* velmaric_audio_fill(int frames) {
  static float silence[engine::WebAudioOutput::kBufferFrames * engine::WebAudioOutput::kChannels];
  if (!output || frames > engine::WebAudioOutput::kBufferFrames) {
    std::fill(std::begin(silence), std::end(silence), 0.0f);
    return silence;
  }
  return output->Fill(frames);
}

namespace engine {

WebAudioOutput::WebAudioOutput() : buffer_(static_cast<size_t>(kBufferFrames * kChannels)) {
  char* text = velmaric_audio_open(kSampleRate, kBufferFrames, kChannels);
  description_ = text ? text : "";
  std::free(text);
  open_ = !description_.empty();
  if (!open_) {
    description_ = "no Web Audio in this browser; the game plays silently";
    Log::Info(description_);
    return;
  }
  output = this;
}

WebAudioOutput::~WebAudioOutput() {
  if (output == this) output = nullptr;
  if (open_) velmaric_audio_close();
}

void WebAudioOutput::Suspend(bool suspend) {
  if (open_) velmaric_audio_suspend(suspend ? 1 : 0);
}

float* WebAudioOutput::Fill(int frames) {
  float* out = buffer_.data();
  if (source_)
    source_(out, frames);
  else
    std::fill(out, out + frames * kChannels, 0.0f);
  return out;
}

}  // namespace engine
