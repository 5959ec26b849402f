/*
 * Runs the platform without a device: preferences fall back to memory, and queued input callbacks
 * reach the input state only when PollEvents runs.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/input/InputState.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/social/DeviceSocialService.h"

namespace engine {

// The callback reads date_ whenever it runs, so a date set after construction is the one used.
HeadlessPlatform::HeadlessPlatform(std::unique_ptr<PreferenceBackend> preferences)
    : preferences_(preferences ? std::move(preferences)
                               : std::make_unique<MemoryPreferenceBackend>()),
      social_(std::make_unique<DeviceSocialService>(std::make_unique<MemoryPreferenceBackend>(),
                                                    [this] { return date_; })) {}

// Null turns into the null service, so Social() has an object to return.
void HeadlessPlatform::SetSocialService(std::unique_ptr<SocialService> service) {
  social_ = service ? std::move(service) : std::make_unique<NullSocialService>();
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::SetPersistentDataPath(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  dataPath_ = std::move(path);
}

void HeadlessPlatform::PollEvents(InputState& input) {
  std::vector<std::function<void(InputState&)>> events;
  // Emptying the queue first leaves anything an event queues for the next poll.
  events.swap(queued_);
  for (auto& e : events) e(input);
}

glm::vec4 HeadlessPlatform::SafeArea() const {
  return hasSafeArea_ ? safeArea_ : Platform::SafeArea();
}

}  // namespace engine
