#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Every clip of the run, by name. A name is a recipe's path under data/audio without ".json"
// ("shipHit" is data/audio/shipHit.json); the clip is synthesised the first time it is asked
// for, or all at once by LoadAll at start-up so that play never waits for one. Clips made in
// code (tests, tools) join with Add.
//
// Clips are kept for the whole run and never move, since sources and the mixer's audio thread
// hold plain pointers to them. Main thread only, apart from the worker of LoadAllInBackground:
// it makes the recipes' clips while the program starts, and Find waits for a clip it has not
// made yet, so what a run hears (and a simulated run computes) never depends on the worker's
// pace.
class SoundLibrary {
 public:
  // The clip of that name: one added in code, else one made from its recipe (now, if not yet).
  // Null when there is neither. A broken recipe throws its DataError.
  static const AudioClip* Find(const std::string& name);
  // Keeps a clip made in code under its name; a later clip of the same name takes the name
  // over, while the earlier one stays alive for whoever still plays it.
  static const AudioClip& Add(AudioClip clip);
  // Synthesises every recipe under data/audio that is not made yet; returns how many recipes
  // there are in all.
  static size_t LoadAll();
  // The same on a worker thread, returning at once. A broken recipe's DataError comes out of
  // the next Find (of any clip) or of FinishInBackground.
  static size_t LoadAllInBackground();
  // Waits for the worker to finish; rethrows its error.
  static void FinishInBackground();
  // Stops the worker after the clip it is making; what it has not made is made on demand.
  static void StopInBackground();
  // Names of every recipe under data/audio, sorted.
  static std::vector<std::string> RecipeNames();
};

}  // namespace engine
