#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/web/WebAudioOutput.h"

namespace {

engine::WebAudioOutput* output = nullptr;

// Builds the context and its output; returns a description (malloc'd), empty on failure.
// Module.velmaricAudio is the context, for the page (and its tests) to look at.
//
// The output is an AudioWorklet where the browser has one (a secure page: https or
// localhost): the mixer still runs on the main thread, which posts it blocks of mixed frames;
// the worklet plays them from a small queue and asks for more whenever less than a target is
// queued or on the way. No memory is shared, so the page needs no cross-origin isolation. A
// page without AudioWorklet (plain http on a phone, older browsers) pulls the mixer from the
// older script processor instead. Module.velmaricAudioPath says which one plays, once known;
// Module.velmaricAudioFed counts the frames mixed for it.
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
  Module.velmaricAudio = context;
  Module.velmaricAudioFed = 0;
  const block = frames / 2;
  const mix = (n) => {
    const base = Module._velmaric_audio_fill(n) >> 2;
    Module.velmaricAudioFed += n;
    return base;
  };
  const useProcessor = () => {
    const processor = context.createScriptProcessor(frames, 0, channels);
    processor.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      const n = out.length;
      const base = mix(n);
      const left = out.getChannelData(0), right = out.getChannelData(1);
      for (let i = 0; i < n; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
      }
    };
    processor.connect(context.destination);
    Module.velmaricAudioProcessor = processor;
    Module.velmaricAudioPath = "ScriptProcessor";
    Module._velmaric_audio_path(0);
  };
  // The worklet's own program, sent as text: it runs in the audio thread's scope.
  const program = function(target, block) {
    class VelmaricOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.blocks = [];
        this.offset = 0;
        this.queued = 0;
        this.asked = 0;
        this.port.onmessage = (e) => {
          const frames = e.data.length / 2;
          this.blocks.push(e.data);
          this.queued += frames;
          this.asked = Math.max(0, this.asked - frames);
        };
        this.ask();
      }
      ask() {
        const want = target - this.queued - this.asked;
        if (want < block) return;
        const n = want - want % block;
        this.asked += n;
        this.port.postMessage(n);
      }
      process(inputs, outputs) {
        const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
        let i = 0;
        while (i < left.length && this.blocks.length) {
          const b = this.blocks[0];
          const take = Math.min(left.length - i, b.length / 2 - this.offset);
          for (let k = 0; k < take; ++k) {
            left[i + k] = b[2 * (this.offset + k)];
            right[i + k] = b[2 * (this.offset + k) + 1];
          }
          i += take;
          this.offset += take;
          this.queued -= take;
          if (this.offset * 2 >= b.length) {
            this.blocks.shift();
            this.offset = 0;
          }
        }
        left.fill(0, i);
        if (right !== left) right.fill(0, i);
        this.ask();
        return true;
      }
    }
    registerProcessor("velmaric-output", VelmaricOutput);
  };
  const worklet = "(" + program.toString() + ")(" + 2 * frames + ", " + block + ");";
  const useWorklet = () => {
    const url = URL.createObjectURL(new Blob([worklet], {type : "text/javascript"}));
    return context.audioWorklet.addModule(url).then(() => {
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(context, "velmaric-output",
                                        ({numberOfInputs : 0, outputChannelCount : [channels]}));
      node.port.onmessage = (e) => {
        for (let left = e.data; left > 0; left -= block) {
          const n = Math.min(left, block);
          const base = mix(n);
          const samples = HEAPF32.slice(base, base + channels * n);
          node.port.postMessage(samples, [samples.buffer]);
        }
      };
      node.connect(context.destination);
      Module.velmaricAudioProcessor = node;
      Module.velmaricAudioPath = "AudioWorklet";
      Module._velmaric_audio_path(1);
    });
  };
  if (context.audioWorklet && typeof AudioWorkletNode === "function")
    useWorklet().catch(useProcessor);
  else
    useProcessor();
  const resume = () => {
    if (context.state !== "running" && !Module.velmaricAudioHeld) context.resume();
  };
  for (const type of ["touchstart", "touchend", "mousedown", "keydown", "pointerdown"])
    window.addEventListener(type, resume, {capture : true, passive : true});
  return allocateUTF8("Web Audio at " + context.sampleRate + " Hz");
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

// Which output the page ended up with, for the log.
extern "C" EMSCRIPTEN_KEEPALIVE void velmaric_audio_path(int worklet) {
  engine::Log::Info(worklet ? "sound through an AudioWorklet"
                            : "sound through a script processor (no AudioWorklet on this page)");
}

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
