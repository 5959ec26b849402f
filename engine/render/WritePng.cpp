#include <cerrno>
#include <cstring>

#include "engine/render/Renderer.h"

// The PNG writer is compiled here and only here; static keeps its symbols private, so another
// library bundling stb_image_write cannot clash with it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "cannot write " + path + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
            std::to_string(width) + "x" + std::to_string(height) + " RGBA image";
    return false;
  }
  // Rows already come from the top, as PNG stores them: no flip.
  stbi_flip_vertically_on_write(0);
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace engine
