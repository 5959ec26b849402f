#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels on the CPU side, RGBA8 with premultiplied alpha. A renderer uploads a texture the first
// time it draws it and again whenever `version` changes, so headless runs need no GPU at all.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows from the top
  uint32_t version = 1;
  bool linearFilter = true;
  // Never changes once made (sprite atlas pages): a renderer that keeps its own copy for as
  // long as the texture lives may free the pixels (see GlRenderer::UploadAndRelease).
  bool fixed = false;

  void Touch() { ++version; }
};

// A 1x1 opaque white texture shared by untextured geometry (lines, trails, flat quads).
const Texture* WhiteTexture();

}  // namespace engine
