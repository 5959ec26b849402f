#include "engine/render/Texture.h"

namespace engine {

const Texture* WhiteTexture() {
  // Built on first use and never freed, so draws may keep pointing at it through shutdown.
  static const Texture* white = [] {
    auto* t = new Texture();
    t->width = 1;
    t->height = 1;
    t->pixels = {255, 255, 255, 255};
    t->linearFilter = false;
    return t;
  }();
  return white;
}

}  // namespace engine
