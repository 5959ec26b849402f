/*
 * Keeps two starts of one sound apart by comparing timestamps in unscaled seconds.
 */
#include "base/audio/BaseAudioElement.h"

#include "engine/core/Time.h"

namespace base {

bool BaseAudioElement::CanPlay() const {
  const float now = static_cast<float>(engine::Time::unscaledTime());
  // With a gap of 0.5 and a start at 10.0, 10.5 is still refused and 10.6 passes.
  return playedLast > now || playedLast + minTimeBetween < now;
}

void BaseAudioElement::SaveTime() { playedLast = static_cast<float>(engine::Time::unscaledTime()); }

}  // namespace base
