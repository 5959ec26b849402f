/*
 * Turns a text such as 5-4:main into a run that opens on that stage. Parse checks the form of the
 * text and yields a request counted from 1, Attach hands it to a component on an object that
 * outlives scene loads, and Update polls until the game is ready and passes it on. The real number
 * of sublevels comes from the level config, so it is checked at that last step and not while
 * parsing.
 */
#include "game/dev/DesignerStart.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"

namespace game {

namespace {

constexpr long kMaxLevel = 99;

}  // namespace

const char* DesignerStart::Usage() {
  return "  --start LEVEL[-SUB]:STAGE  a run of the saved ship straight on one stage of a\n"
         "                     level, with no menu, rune panel or shop on the way (LEVEL and\n"
         "                     its sublevel SUB from 1; STAGE main, dodge, mirror or circle),\n"
         "                     e.g. 2:dodge, or 5-4:main for the boss\n";
}

std::optional<DesignerStart::Request> DesignerStart::Parse(const std::string& text,
                                                           std::string& error) {
  // The message is written up front so that each early return below leaves with it; success clears
  // it at the end.
  error = "--start: expected LEVEL[-SUB]:STAGE such as 2:dodge or 5-4:main (LEVEL and SUB 1 to " +
          std::to_string(kMaxLevel) + ", STAGE main, dodge, mirror or circle), got '" + text + "'";
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  // A number from 1 to kMaxLevel, digits only; 0 for anything else.
  auto number = [](const std::string& digits) -> long {
    // An empty part counts as invalid, so 5-:main is refused, and so is 1-2-3:main, whose second
    // part would be 2-3.
    if (digits.empty()) return 0;
    for (char c : digits)
      if (c < '0' || c > '9') return 0;
    // strtol reports overflow through errno but does not reset it on success, so a stale value
    // would make a good number look bad.
    errno = 0;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    return errno != 0 || value > kMaxLevel ? 0 : value;
  };
  const std::string numbers = text.substr(0, colon);
  const size_t dash = numbers.find('-');
  // Without a dash, substr takes the whole text: 2:dodge is level 2, sublevel 1.
  const long level = number(numbers.substr(0, dash));
  const long subLevel = dash == std::string::npos ? 1 : number(numbers.substr(dash + 1));
  if (level < 1 || subLevel < 1) return std::nullopt;
  std::optional<StageType> stage = StageTypeFromName(text.substr(colon + 1));
  if (!stage) return std::nullopt;
  error.clear();
  return Request{static_cast<int>(level), static_cast<int>(subLevel), *stage};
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
  LevelLogic* logic = hub ? hub->levelLogic.find() : nullptr;
  if (!logic || !logic->gameInitialized) return;
  done_ = true;
  const int subLevels = hub->configLevel->game_subLevelsPerLevel;
  // Parse lets sublevels up to 99 through; with 4 per level, a request for 2-7 becomes 2-4 here
  // and the run still starts.
  if (request_.subLevel > subLevels) {
    engine::Log::Error("start: a level has " + std::to_string(subLevels) +
                       " sublevels; starting on the last one, not " +
                       std::to_string(request_.subLevel));
    request_.subLevel = subLevels;
  }
  engine::Log::Info("start: level " + std::to_string(request_.level) + "-" +
                    std::to_string(request_.subLevel) + ", " + StageTypeName(request_.stage) +
                    " stage");
  // The request counts from 1 and this call from 0: 5-4 goes in as 4 and 3.
  logic->StartRunAt(request_.level - 1, request_.subLevel - 1, request_.stage);
}

}  // namespace game
