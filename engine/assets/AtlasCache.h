#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The packed sprite atlas kept as one file, so a start reads its pages instead of decoding and
// packing every PNG again. The file carries the key of the sources it was made from and a hash
// of everything after its header: a file made from other sources, cut short, damaged or not a
// cache at all is never used (Read says why), and the caller packs anew and writes it again.
//
// Layout (host byte order, checked by a marker): magic "VLMATLAS", format version, byte-order
// marker, key, payload size, payload hash; then the payload: pages (width, height, RGBA8
// pixels) and sprites (name, page, uv, pixel size, pixels per unit, pivot).
struct AtlasCache {
  struct Page {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Writing: pixels kept elsewhere (the live atlas page), written without a copy.
    const std::vector<uint8_t>* borrowed = nullptr;
  };
  struct Entry {
    std::string name;
    uint32_t page = 0;
    glm::vec4 uv{0.0f};
    glm::vec2 pixelSize{0.0f};
    float pixelsPerUnit = 100.0f;
    glm::vec2 pivot{0.5f};
    bool opaque = false;  // every texel fully opaque
  };

  std::vector<Page> pages;
  std::vector<Entry> sprites;

  // False with the reason in problem (the file is missing, made from other sources, damaged).
  bool Read(const std::string& path, uint64_t key, std::string& problem);
  // Written beside the file and renamed over it, so a reader never sees half a cache. False
  // with the reason when the folder or file cannot be written.
  bool Write(const std::string& path, uint64_t key, std::string& problem) const;
};

}  // namespace engine
