/*
 * Ties the names that designer data uses for the framework's components to the C++ types behind
 * them, one entry per type in the registry the caller passes in. The manager templates are entered
 * through their concrete classes, since a registration needs a complete type.
 */
#include "base/BaseComponents.h"

#include "base/audio/BaseEffectAudioSource.h"
#include "base/audio/SoundManager.h"
#include "base/core/StateManager.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/effects/BaseFillBar2D.h"
#include "base/effects/BaseSimpleEffects.h"
#include "base/effects/BaseSimpleEffects2D.h"
#include "base/effects/BaseSimpleEffectsUI.h"
#include "base/effects/BaseTransition.h"
#include "base/effects/BaseTransition2D.h"
#include "base/effects/BaseTransitionUI.h"
#include "base/input/BaseInputListener.h"
#include "base/input/InputManager.h"
#include "base/splash/SplashLogic.h"
#include "engine/data/ComponentRegistry.h"

namespace base {

// The strings are the data's spelling and do not follow a C++ rename, so changing one breaks data
// that still uses the old name. TypeName also prefers these names, so they show up in log lines.
void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<InputManager>("InputManager");
  registry.Register<BaseInputListener>("BaseInputListener");
  registry.Register<SoundManager>("SoundManager");
  registry.Register<BaseEffectAudioSource>("BaseEffectAudioSource");
  registry.Register<StateManager>("StateManager");
  registry.Register<BaseTransition2D>("BaseTransition2D");
  registry.Register<BaseTransitionUI>("BaseTransitionUI");
  registry.Register<BaseTransition>("BaseTransition");
  registry.Register<BaseSimpleEffects2D>("BaseSimpleEffects2D");
  registry.Register<BaseSimpleEffectsUI>("BaseSimpleEffectsUI");
  registry.Register<BaseSimpleEffects>("BaseSimpleEffects");
  registry.Register<BaseCounterLabelUI>("BaseCounterLabelUI");
  registry.Register<BaseFillBar2D>("BaseFillBar2D");
  registry.Register<SplashLogic>("SplashLogic");
}

}  // namespace base
