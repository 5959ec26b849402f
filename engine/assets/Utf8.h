#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 into code points, appending to `out`. Broken input never stops the text: each
// maximal ill-formed piece (a stray continuation byte, a cut-off sequence, an overlong form, a
// surrogate, anything past U+10FFFF) becomes one U+FFFD, the way browsers show it.
void DecodeUtf8(std::string_view utf8, std::vector<uint32_t>& out);

}  // namespace engine
