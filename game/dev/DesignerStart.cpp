#include "game/dev/DesignerStart.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"

namespace game {

namespace {

constexpr long kMaxLevel = 99;

}  // namespace

const char* DesignerStart::Usage() {
  return "  --start LEVEL:STAGE  a run of the saved ship straight on one stage of a level, with\n"
         "                     no menu, rune panel or shop on the way (LEVEL from 1; STAGE\n"
         "                     main, dodge, mirror or circle), e.g. 2:dodge\n";
}

std::optional<DesignerStart::Request> DesignerStart::Parse(const std::string& text,
                                                           std::string& error) {
  error = "--start: expected LEVEL:STAGE such as 2:dodge (LEVEL 1 to " + std::to_string(kMaxLevel) +
          ", STAGE main, dodge, mirror or circle), got '" + text + "'";
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::string number = text.substr(0, colon);
  for (char c : number)
    if (c < '0' || c > '9') return std::nullopt;
  errno = 0;
  const long level = std::strtol(number.c_str(), nullptr, 10);
  if (errno != 0 || level < 1 || level > kMaxLevel) return std::nullopt;
  std::optional<StageType> stage = StageTypeFromName(text.substr(colon + 1));
  if (!stage) return std::nullopt;
  error.clear();
  return Request{static_cast<int>(level), *stage};
}

DesignerStart* DesignerStart::Attach(const Request& request) {
  engine::Scene& scene = engine::Engine::Current().scenes().activeScene();
  engine::GameObject* object = scene.CreateGameObject("DesignerStart");
  engine::DontDestroyOnLoad(object);
  DesignerStart* start = object->AddComponent<DesignerStart>();
  start->request_ = request;
  return start;
}

void DesignerStart::Update() {
  if (done_) return;
  // From the splash screen on, this waits for the play scene's start-up to end.
  LevelHub* hub = LevelHub::TryInstance();
  LevelLogic* logic = hub ? hub->levelLogic : nullptr;
  if (!logic || !logic->gameInitialized) return;
  done_ = true;
  engine::Log::Info("start: level " + std::to_string(request_.level) + ", " +
                    StageTypeName(request_.stage) + " stage");
  logic->StartRunAt(request_.level - 1, request_.stage);
}

}  // namespace game
