/*
 * Gives a platform that does not override Social() one shared null service.
 */
#include "engine/platform/SocialService.h"

#include "engine/platform/Platform.h"

namespace engine {

SocialService& Platform::Social() {
  static NullSocialService none;
  return none;
}

}  // namespace engine
