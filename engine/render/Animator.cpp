/*
 * Plays clips of property tracks on an object and its children, choosing the clip by integer
 * parameters. Enabling the component or changing a parameter runs Select, which passes the first
 * matching state to Enter; Enter resolves the track targets once into bindings_ and writes the
 * first pose. Update then advances time_ and calls Pose, which samples the tracks into those
 * targets. bindings_ runs parallel to the clip's tracks, so an entry is kept even where no target
 * was found.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/IAlphaTarget.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
std::string ObjectPath(const GameObject* g) {
  std::string path = g->name;
  for (const Transform* t = g->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}
}  // namespace

void Animator::Fields(FieldVisitor& v) {
  // Visited before the states, because each state's Visit is handed this list.
  v("parameters", parameters);
  size_t count = states.size();
  if (v.BeginArray("states", count, 0)) {
    if (v.reading()) states.resize(count);
    for (AnimatorState& state : states) {
      if (!v.BeginRecord(nullptr)) continue;
      state.Visit(v, parameters);
      v.EndRecord();
    }
    v.EndArray();
  }
  v("speed", speed);
  v("updateMode", updateMode);
}

// Copies the declared parameters once, on first use. SetInteger changes values_ alone, so the
// serialized list keeps its starting values.
void Animator::EnsureValues() {
  if (valuesReady_) return;
  values_ = parameters;
  valuesReady_ = true;
}

void Animator::SetInteger(const std::string& name, int value) {
  EnsureValues();
  AnimatorParameter* slot = nullptr;
  for (AnimatorParameter& p : values_)
    if (p.name == name) slot = &p;
  if (!slot) {
    Log::Error("Animator on '" + ObjectPath(gameObject()) + "': no parameter '" + name + "'");
    // Storing the unknown name limits the error to once per name, since the next call finds it.
    values_.push_back({name, value});
  } else if (slot->value == value) {
    return;
  } else {
    slot->value = value;
  }
  Select(false);
}

int Animator::GetInteger(const std::string& name) const {
  const std::vector<AnimatorParameter>& list = valuesReady_ ? values_ : parameters;
  for (const AnimatorParameter& p : list)
    if (p.name == name) return p.value;
  return 0;
}

void Animator::OnEnable() { Select(true); }

// With no match next stays -1, and Enter then clears the bindings and leaves the targets as last
// posed. Without restart, a state that is already playing keeps its time.
void Animator::Select(bool restart) {
  EnsureValues();
  int next = -1;
  for (size_t i = 0; i < states.size() && next < 0; ++i)
    if (states[i].Matches(values_)) next = static_cast<int>(i);
  if (next == current_ && !restart) return;
  Enter(next);
}

void Animator::Enter(int index) {
  current_ = index;
  time_ = 0.0f;
  bindings_.clear();
  if (index < 0) return;
  const AnimatorClip& clip = states[static_cast<size_t>(index)].activeClip();
  if (reported_.size() < states.size()) reported_.resize(states.size(), false);
  // Missing targets are logged only the first time a state is entered, not at each re-entry.
  const bool report = !reported_[static_cast<size_t>(index)];
  reported_[static_cast<size_t>(index)] = true;
  for (const AnimatorTrack& track : clip.tracks) {
    Binding b;
    b.transform = transform()->Find(track.path);
    if (b.transform && track.property == AnimatorProperty::Alpha) {
      b.alpha = b.transform->gameObject()->GetComponent<IAlphaTarget>();
      if (!b.alpha) b.sprite = b.transform->gameObject()->GetComponent<SpriteRenderer>();
    }
    if (report &&
        (!b.transform || (track.property == AnimatorProperty::Alpha && !b.alpha && !b.sprite))) {
      Log::Error("Animator on '" + ObjectPath(gameObject()) + "', state " + std::to_string(index) +
                 (b.transform ? ": no alpha target on '" : ": no child '") + track.path + "'");
    }
    bindings_.push_back(b);
  }
  Pose();
}

void Animator::Update() {
  if (current_ < 0) return;
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                            : Time::deltaTime();
  time_ += dt * speed;
  Pose();
}

void Animator::Pose() {
  const AnimatorClip& clip = states[static_cast<size_t>(current_)].activeClip();
  const float length = clip.Length();
  float t = time_;
  // fmod keeps the sign of its input, so a negative time, as from a negative speed, is shifted up
  // by one length: with length 2, time 5 gives 1 and -0.5 gives 1.5. A looping clip of zero length
  // takes the other branch, which avoids a remainder by zero and gives 0.
  if (clip.loop && length > 0.0f) {
    t = std::fmod(t, length);
    if (t < 0.0f) t += length;
  } else {
    t = std::min(std::max(t, 0.0f), length);
  }
  // A track may switch this very object off; the rest of the pose is still written so the
  // frame it lands on is complete.
  for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
    const AnimatorTrack& track = clip.tracks[i];
    const Binding b = bindings_[i];  // a copy: an active track can re-enter this animator
    if (!b.transform) continue;
    switch (track.property.get()) {
      case AnimatorProperty::LocalPosition:
        b.transform->SetLocalPosition(track.SampleVector(t));
        break;
      case AnimatorProperty::LocalScale:
        b.transform->SetLocalScale(track.SampleVector(t));
        break;
      case AnimatorProperty::LocalEulerAngles:
        b.transform->SetLocalEulerAngles(track.SampleVector(t));
        break;
      case AnimatorProperty::Alpha:
        if (b.alpha)
          b.alpha->SetAlpha(track.SampleFloat(t));
        else if (b.sprite)
          b.sprite->color.a = track.SampleFloat(t);
        break;
      case AnimatorProperty::Active:
        // This can lead back into Enter, which refills bindings_, so the loop checks its size on
        // every pass.
        b.transform->gameObject()->SetActive(track.SampleBool(t));
        break;
    }
  }
}

}  // namespace engine
