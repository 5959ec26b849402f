/*
 * Hashes a byte stream in 32-byte blocks spread over four lanes, holding any incomplete block in a
 * tail until more bytes arrive. How raw bytes are split between Add calls does not change the
 * digest. Digest leaves the state untouched, so adding can continue after it.
 */
#include "engine/data/ContentHash.h"

#include <cstring>

namespace engine {
namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Rotate(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

uint64_t Round(uint64_t lane, uint64_t word) {
  lane += word * kPrime2;
  return Rotate(lane, 31) * kPrime1;
}

uint64_t Word(const unsigned char* p) {
  uint64_t w;
  // memcpy because p may not be aligned for a 64-bit read.
  std::memcpy(&w, p, sizeof w);
  return w;
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime1;
  h ^= h >> 32;
  return h;
}

}  // namespace

void ContentHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  length_ += size;
  // Four lanes of 8 bytes each, so the multiplies of one block do not wait for each other.
  if (tailSize_ > 0) {
    // With 20 bytes held and 50 added, 12 complete the block, 32 go straight through the loop
    // below and 6 become the new tail.
    const size_t take = size < sizeof tail_ - tailSize_ ? size : sizeof tail_ - tailSize_;
    std::memcpy(tail_ + tailSize_, p, take);
    tailSize_ += take;
    p += take;
    size -= take;
    // Returning here keeps the copy at the end from overwriting the partial tail.
    if (tailSize_ < sizeof tail_) return;
    for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Word(tail_ + 8 * i));
    tailSize_ = 0;
  }
  for (; size >= 32; p += 32, size -= 32)
    for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Word(p + 8 * i));
  std::memcpy(tail_, p, size);
  tailSize_ = size;
}

uint64_t ContentHash::Digest() const {
  uint64_t h =
      Rotate(lanes_[0], 1) + Rotate(lanes_[1], 7) + Rotate(lanes_[2], 12) + Rotate(lanes_[3], 18);
  for (int i = 0; i < 4; ++i) h = (h ^ Round(0, lanes_[i])) * kPrime1 + kPrime2;
  h += length_;
  for (size_t i = 0; i < tailSize_; ++i) h = Rotate(h ^ (tail_[i] * kPrime1), 11) * kPrime2;
  return Mix(h);
}

}  // namespace engine
