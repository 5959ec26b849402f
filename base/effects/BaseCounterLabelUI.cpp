#include "base/effects/BaseCounterLabelUI.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace base {
namespace {
// Nearest integer with an exact half going to the even neighbour.
float RoundHalfEven(float x) {
  const float f = std::floor(x);
  const float rest = x - f;
  if (rest > 0.5f) return f + 1.0f;
  if (rest < 0.5f) return f;
  return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}
}  // namespace

void BaseCounterLabelUI::Fields(engine::FieldVisitor& v) {
  v("useScaledTime", useScaledTime);
  v("count", count);
  v("step", step);
  v("showCount", showCount);
  v("text", text);
}

void BaseCounterLabelUI::Awake() {
  if (!text) text = GetComponent<engine::Text>();
}

void BaseCounterLabelUI::OnEnable() {
  showCount = count;
  ShowCount();
}

void BaseCounterLabelUI::Update() {
  if (showCount == count) return;
  const float t = useScaledTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  // A step entered as negative still means a speed.
  const float reach = t * std::fabs(static_cast<float>(step));
  const float gap = static_cast<float>(count) - static_cast<float>(showCount);
  const float shown = static_cast<float>(showCount);
  float next =
      std::fabs(gap) <= reach ? static_cast<float>(count) : shown + (gap > 0.0f ? reach : -reach);
  next = RoundHalfEven(next);
  // A slow step (under half a unit per frame) would round back to where it was every frame and
  // never arrive: it moves at least one unit whenever time passes.
  if (next == shown && reach > 0.0f)
    showCount += gap > 0.0f ? 1 : -1;
  else
    showCount = static_cast<int>(next);
  ShowCount();
}

void BaseCounterLabelUI::ShowCount() {
  if (text) text->text = std::to_string(showCount);
}

}  // namespace base
