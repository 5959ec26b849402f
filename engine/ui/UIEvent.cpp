/*
 * Keeps listeners in two lists: Invoke runs entries_, while added_ holds those registered during a
 * run. Removal only marks an entry, and Settle drops marked ones and appends the waiting ones once
 * no Invoke is active.
 */
#include "engine/ui/UIEvent.h"

#include <algorithm>

namespace engine {

int UIEvent::AddListener(Listener listener) {
  int id = nextId_++;
  (invoking_ ? added_ : entries_).push_back(Entry{id, std::move(listener), false});
  return id;
}

void UIEvent::RemoveListener(int id) {
  for (Entry& e : entries_)
    if (e.id == id) e.removed = true;
  added_.erase(
      std::remove_if(added_.begin(), added_.end(), [&](const Entry& e) { return e.id == id; }),
      added_.end());
  if (!invoking_) Settle();
}

void UIEvent::RemoveAllListeners() {
  for (Entry& e : entries_) e.removed = true;
  added_.clear();
  if (!invoking_) Settle();
}

void UIEvent::Invoke() {
  // A count, not a flag: if a listener invokes this event again it reaches 2, and the inner return
  // leaves 1, so Settle waits for the outer call.
  ++invoking_;
  // Indexing rather than iterators: entries_ never changes size while invoking_ is set.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].removed) entries_[i].call();
  --invoking_;
  if (!invoking_) Settle();
}

size_t UIEvent::listenerCount() const {
  size_t n = added_.size();
  for (const Entry& e : entries_) n += e.removed ? 0 : 1;
  return n;
}

void UIEvent::Settle() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
      entries_.end());
  for (Entry& e : added_) entries_.push_back(std::move(e));
  added_.clear();
}

}  // namespace engine
