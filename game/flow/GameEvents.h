#pragma once

#include "game/flow/GameEvent.h"
#include "game/flow/TutorialStep.h"

namespace game {

// What gameplay raises for the UI to show. The hub owns them for the life of the play scene.
struct GameEvents {
  // The play scene starts (the UI lays itself out), has filled its pools and comes into view,
  // and is about to quit (the UI fades out).
  GameEvent<> sceneStarting;
  GameEvent<> sceneReady;
  GameEvent<> sceneQuitting;
  // A new run record was made: the coin counters start from nothing.
  GameEvent<> runRecordMade;
  // A run begins, before its first stage; and comes on screen (the HUD shows).
  GameEvent<> runBegun;
  GameEvent<> runShown;
  // Instead of a run the scene first asks for the language, or opens the main menu.
  GameEvent<> languageChoiceDue;
  GameEvent<> mainMenuDue;
  // The run switched to another stage.
  GameEvent<> stageSwitched;
  // One fixed step of a run: the HUD's bars follow it and keep the ship's resources in range.
  GameEvent<> runStepped;
  // The ship lost health (an absorbed hit counts too: it still cost the extra shield).
  GameEvent<> damageTaken;
  // A stage came up and waits for its waves / its waves begin.
  GameEvent<> stageOpened;
  GameEvent<> wavesStarted;
  // The caption of the level at the start of a main-stage visit.
  GameEvent<> levelCaptionShown;
  GameEvent<> levelCaptionHidden;
  GameEvent<TutorialStep> tutorialShown;
  GameEvent<> tutorialHidden;
  // A new level offers a rune, a new sublevel the shop.
  GameEvent<> runeOffered;
  GameEvent<> shopOffered;
  // The run is over, won or lost.
  GameEvent<bool> runEnded;
  // The scene's start-up is over and the first run or menu is up: the moment a platform's
  // social service may ask the player to sign in.
  GameEvent<> startedUp;
};

}  // namespace game
