#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorState.h"
#include "engine/render/NamedChoice.h"

namespace engine {

class IAlphaTarget;
class SpriteRenderer;
class Transform;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct ChoiceNames<AnimatorUpdateMode> {
  static constexpr const char* kKind = "update mode (normal or unscaledTime)";
  static constexpr std::pair<const char*, AnimatorUpdateMode> kNames[] = {
      {"normal", AnimatorUpdateMode::Normal}, {"unscaledTime", AnimatorUpdateMode::UnscaledTime}};
};

// Plays keyframed clips chosen by integer parameters: the game sets "AnimState" and the
// controller in data picks the state whose `when` matches (first match wins). Entering a state
// starts its clip at time 0 and poses the targets at once; staying in the same state never
// restarts it. Each Update advances the clip by the frame time times `speed` and writes the
// pose, every frame, as an engine animator does.
//
// Parameter values live through deactivation; switching the object back on starts the current
// state's clip over. Alpha tracks drive the target's IAlphaTarget (UI graphics, canvas groups)
// or else its SpriteRenderer's colour. Targets that cannot be found (a wrong child path, an
// alpha track on an object with neither) are reported in the log once per state and skipped.
class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters{{"AnimState", 0}};
  std::vector<AnimatorState> states;
  float speed = 1.0f;
  NamedChoice<AnimatorUpdateMode> updateMode = AnimatorUpdateMode::Normal;

  void SetInteger(const std::string& name, int value);
  // 0 for a parameter that does not exist.
  int GetInteger(const std::string& name) const;

  // Index into states of the playing state, or -1 when none matches.
  int currentState() const { return current_; }
  // Seconds since the current state was entered (scaled by speed).
  float stateTime() const { return time_; }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Binding {
    Transform* transform = nullptr;
    IAlphaTarget* alpha = nullptr;
    SpriteRenderer* sprite = nullptr;  // colour alpha, when it has no IAlphaTarget
  };

  void EnsureValues();
  // Enters the first matching state when it differs from the current one (or always).
  void Select(bool restart);
  void Enter(int index);
  void Pose();

  std::vector<AnimatorParameter> values_;
  bool valuesReady_ = false;
  int current_ = -1;
  float time_ = 0.0f;
  std::vector<Binding> bindings_;
  std::vector<bool> reported_;  // states whose missing targets were logged
};

}  // namespace engine
