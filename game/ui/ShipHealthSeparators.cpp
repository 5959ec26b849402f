#include "game/ui/ShipHealthSeparators.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/ObjectLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"

namespace game {

void ShipHealthSeparators::Fields(engine::FieldVisitor& v) {
  v("separatorTemplate", separatorTemplate);
}

void ShipHealthSeparators::UpdateSeparators() {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  if (!match) return;
  const int m = match->ship_maxHealth;
  // No maximum (no run yet) cuts nothing, like a maximum of one.
  const size_t wanted = static_cast<size_t>(std::max(m - 1, 0));
  if (separators.size() == wanted) return;

  for (engine::GameObject* mark : separators) {
    // Gone from the bar now; the engine frees it at the end of the frame.
    mark->SetActive(false);
    engine::Destroy(mark);
  }
  separators.clear();
  if (!separatorTemplate || wanted == 0) return;

  engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  const float w = rect ? rect->rect().width : 0.0f;
  separators.reserve(wanted);
  for (int i = 1; i < m; ++i) {
    engine::GameObject* mark = engine::Instantiate(separatorTemplate, transform());
    // The template stays switched off so that it never shows as a mark of its own.
    mark->SetActive(true);
    if (auto* markRect = mark->GetComponent<engine::RectTransform>())
      markRect->SetAnchoredPosition({w / static_cast<float>(m) * static_cast<float>(i), 0.0f});
    mark->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    separators.push_back(mark);
  }
}

}  // namespace game
