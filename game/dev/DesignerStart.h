#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/config/StageType.h"

namespace game {

// The designer's way into one stage: `--start LEVEL[-SUBLEVEL]:STAGE` on every program opens a
// normal run of the saved ship at that level and sublevel, straight on that stage (no menu,
// rune panel or shop on the way), so a stage can be tried and shot alone; "5-4:main" is the
// boss. The run goes on as usual afterwards.
class DesignerStart : public engine::Component {
 public:
  struct Request {
    int level = 1;     // as the game shows it, from 1
    int subLevel = 1;  // likewise
    StageType stage = StageType::MAIN;
  };

  // "2:dodge": level 2, the dodge stage; "2-4:main": its fourth main sublevel, the rune's. Stage
  // names are main, dodge, mirror and circle. None, with the reason in error, for anything
  // else.
  static std::optional<Request> Parse(const std::string& text, std::string& error);
  // What --help says about the option.
  static const char* Usage();
  // Puts the start into the active scene, surviving scene switches: it waits for the play
  // scene to finish starting up, starts the run once and then stays idle.
  static DesignerStart* Attach(const Request& request);

  void Update() override;

 private:
  Request request_;
  bool done_ = false;
};

}  // namespace game
