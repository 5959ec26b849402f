// render_recipes: synthesises the sound recipes of data/audio and writes each as a 32-bit
// float WAV file, with its peak, RMS and loop-seam figures, so they can be listened to and
// checked with sox (stat, spectrogram). A looping clip is also written twice in a row
// (NAME.twice.wav), which puts its seam in the middle where ears and spectrograms find it.
//
//   render_recipes [--data-root DIR] OUT_DIR [NAME ...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesiser.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"

namespace {

void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool WriteWav(const std::string& path, const engine::AudioClip& clip, int repeats) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const std::vector<float> samples = clip.Floats();
  const uint16_t channels = static_cast<uint16_t>(clip.channels());
  const uint32_t bytes =
      static_cast<uint32_t>(samples.size() * sizeof(float) * static_cast<size_t>(repeats));
  f.write("RIFF", 4);
  Put32(f, 38 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 18);
  Put16(f, 3);  // IEEE float
  Put16(f, channels);
  Put32(f, engine::AudioClip::kFrequency);
  Put32(f, engine::AudioClip::kFrequency * channels * 4);
  Put16(f, static_cast<uint16_t>(channels * 4));
  Put16(f, 32);
  Put16(f, 0);  // no extension: float WAV carries the field anyway
  f.write("data", 4);
  Put32(f, bytes);
  for (int r = 0; r < repeats; ++r)
    f.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = VELMARIC_SOURCE_ROOT;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-root" && i + 1 < argc) {
      root = argv[++i];
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: render_recipes [--data-root DIR] OUT_DIR [NAME ...]\n");
    return 2;
  }
  engine::DataPaths::SetRoot(root);
  const std::string out = args[0];
  std::filesystem::create_directories(out);
  std::vector<std::string> names(args.begin() + 1, args.end());
  if (names.empty()) names = engine::SoundLibrary::RecipeNames();

  std::printf("%-26s %2s %8s %7s %7s %9s\n", "name", "ch", "seconds", "peak", "rms", "seam/p999");
  double totalMs = 0;
  try {
    for (const std::string& name : names) {
      const std::string path = engine::DataPaths::Data("audio/" + name + ".json");
      const nlohmann::json recipe = engine::ReadJsonFile(path);
      const bool loops = recipe.value("loop", recipe.value("type", "") == "music");
      const auto t0 = std::chrono::steady_clock::now();
      const engine::AudioClip clip = engine::Synthesiser::FromJson(recipe, name, path);
      totalMs +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

      const std::vector<float> d = clip.Floats();
      const size_t ch = static_cast<size_t>(clip.channels());
      double peak = 0, sum = 0;
      for (float s : d) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
      }
      const double rms = d.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(d.size()));
      // A click is a kink: the second difference across the seam, against the clip's own
      // largest ones (the 99.9th percentile). Around 1 or below is seamless.
      std::string seam = "-";
      const size_t frames = d.size() / ch;
      if (loops && frames > 4) {
        auto at = [&](size_t frame, size_t c) { return d[(frame % frames) * ch + c]; };
        std::vector<float> kinks;
        float worst = 0;
        for (size_t c = 0; c < ch; ++c) {
          for (size_t n = 1; n + 1 < frames; ++n)
            kinks.push_back(std::fabs(at(n + 1, c) - 2 * at(n, c) + at(n - 1, c)));
          for (size_t n = frames - 1; n <= frames; ++n)
            worst = std::max(worst, std::fabs(at(n + 1, c) - 2 * at(n, c) + at(n - 1, c)));
        }
        std::sort(kinks.begin(), kinks.end());
        const float p999 = kinks[kinks.size() * 999 / 1000];
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", p999 > 0 ? worst / p999 : 0.0f);
        seam = buf;
      }
      std::printf("%-26s %2zu %8.3f %7.3f %7.3f %9s\n", name.c_str(), ch, clip.length(), peak, rms,
                  seam.c_str());
      std::string file = name;
      std::replace(file.begin(), file.end(), '/', '_');
      if (!WriteWav(out + "/" + file + ".wav", clip, 1) ||
          (loops && !WriteWav(out + "/" + file + ".twice.wav", clip, 2))) {
        std::fprintf(stderr, "render_recipes: cannot write into %s\n", out.c_str());
        return 1;
      }
    }
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "render_recipes: %s\n", e.what());
    return 2;
  }
  std::printf("synthesised %zu recipes in %.1f ms\n", names.size(), totalMs);
  return 0;
}
