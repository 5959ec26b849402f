#include "engine/assets/Utf8.h"

namespace engine {

void DecodeUtf8(std::string_view utf8, std::vector<uint32_t>& out) {
  constexpr uint32_t kReplacement = 0xFFFD;
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t b0 = static_cast<uint8_t>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int length = 0;
    uint32_t cp = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and values
    // past U+10FFFF (Unicode's table of well-formed sequences).
    uint8_t low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0Fu;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07u;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool good = true;
    for (int k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        good = false;
        break;
      }
      const uint8_t b = static_cast<uint8_t>(utf8[j]);
      const uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
      if (b < lo || b > hi) {
        good = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // A bad byte is not swallowed: it starts the next character.
    out.push_back(good ? cp : kReplacement);
    i = j;
  }
}

}  // namespace engine
