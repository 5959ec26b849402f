#pragma once

namespace engine {

// Something whose opacity an Animator can drive: sprite renderers, UI images and texts, canvas
// groups. Components implement it next to their Component base; the animator finds the first
// one on a track's target object with GetComponent<IAlphaTarget>().
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
