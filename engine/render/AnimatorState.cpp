#include "engine/render/AnimatorState.h"

#include <climits>

namespace engine {

bool AnimatorState::Matches(const std::vector<AnimatorParameter>& values) const {
  for (const AnimatorCondition& c : when) {
    bool holds = false;
    for (const AnimatorParameter& p : values)
      if (p.name == c.parameter) holds = p.value == c.value;
    if (!holds) return false;
  }
  return true;
}

void AnimatorState::Visit(FieldVisitor& v, const std::vector<AnimatorParameter>& parameters) {
  v("name", name);
  if (v.BeginRecord("when")) {
    if (v.reading()) {
      when.clear();
      // Every declared name is offered; the ones the data holds overwrite the marker. Names the
      // data holds but nobody declared are left unclaimed, which the reader reports.
      for (const AnimatorParameter& p : parameters) {
        int value = INT_MIN;
        v.Value(p.name.c_str(), value);
        if (value != INT_MIN) when.push_back({p.name, value});
      }
    } else {
      for (AnimatorCondition& c : when) v.Value(c.parameter.c_str(), c.value);
    }
    v.EndRecord();
  }
  v("clip", clip);
  v("clipAsset", clipAsset);
}

}  // namespace engine
