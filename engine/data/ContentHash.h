#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// A fast 64-bit hash of bytes, for telling whether a cache file still matches what it was made
// from and whether it came back from disk whole. Not for anything an attacker picks: it only
// has to notice accidents (an edited source, a truncated or foreign file).
class ContentHash {
 public:
  void Add(const void* data, size_t size);
  void Add(std::string_view text) {
    AddNumber(text.size());
    Add(text.data(), text.size());
  }
  void AddNumber(uint64_t v) { Add(&v, sizeof v); }
  uint64_t Digest() const;

  static uint64_t Of(const void* data, size_t size) {
    ContentHash h;
    h.Add(data, size);
    return h.Digest();
  }

 private:
  uint64_t lanes_[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                        0x27D4EB2F165667C5ull};
  uint64_t length_ = 0;
  unsigned char tail_[32] = {};
  size_t tailSize_ = 0;
};

}  // namespace engine
