/*
 * Makes the story code known to the engine by type. Each component goes into the class registry
 * through a templated call, while the custom dialog track goes into the timeline's separate
 * registry of track kinds. The function keeps no state of its own and creates no component; it
 * only hands types to the two registries.
 */
#include "game/story/StoryClasses.h"
#include "game/story/StoryHub.h"
#include "game/story/GameOverCreator.h"

#include "engine/core/Reflection.h"
#include "game/story/BounceCaptureMiniGameHandler.h"
#include "game/story/CaptureGhostMiniGameHandler.h"
#include "engine/sequencer/TimelineTrackKinds.h"
#include "game/story/ConstraintPlayerAssigner.h"
#include "game/story/CustomDialogClip.h"
#include "game/story/CustomDialogTrack.h"
#include "game/story/DialogDisplay.h"
#include "game/story/GameEnding.h"
#include "game/story/HighlightColorRandomizer.h"
#include "game/story/MiniGameData.h"
#include "game/story/Objective.h"
#include "game/story/ObjectiveNextTarget.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/PathDrawer.h"
#include "game/story/SceneObjectsEnabler.h"
#include "game/story/SceneObjectsReferenceManager.h"
#include "game/story/StoryLoader.h"
#include "game/story/StoryManager.h"
#include "game/story/TimelineBindingsSetup.h"

// A new story component needs its header included above and a line here; the template argument
// must be a complete type, so a forward declaration may not be enough.
void RegisterStoryClasses() {
    engine::ClassRegistry::Register<Objective>();
    engine::ClassRegistry::Register<ObjectivesManager>();
    engine::ClassRegistry::Register<ObjectiveNextTarget>();
    engine::ClassRegistry::Register<PathDrawer>();
    engine::ClassRegistry::Register<SceneObjectsReferenceManager>();
    engine::ClassRegistry::Register<SceneObjectsEnabler>();
    engine::ClassRegistry::Register<HighlightColorRandomizer>();
    engine::ClassRegistry::Register<GameEnding>();
    engine::ClassRegistry::Register<StoryManager>();
    engine::ClassRegistry::Register<StoryLoader>();
    engine::ClassRegistry::Register<MiniGameData>();
    engine::ClassRegistry::Register<BounceCaptureMiniGameHandler>();
    engine::ClassRegistry::Register<CaptureGhostMiniGameHandler>();
    engine::ClassRegistry::Register<DialogDisplay>();
    engine::ClassRegistry::Register<TimelineBindingsSetup>();
    engine::ClassRegistry::Register<ConstraintPlayerAssigner>();
    // A track kind is registered as a pair, the track type with the clip type it holds, under a
    // text name. Changing that string changes the name the kind is registered under, even if the
    // C++ types stay the same.
    engine::TimelineTrackKinds::Register<CustomDialogTrack, CustomDialogClip>("CustomDialogTrack");
    engine::ClassRegistry::Register<StoryHub>();
    engine::ClassRegistry::Register<GameOverCreator>();
}
