/*
 * Points the tracks of a director's current cut-scene at objects of the loaded scene. Enabling the
 * component runs the same pass as the authoring command: each map is matched to a track output by
 * name, the old binding is cleared, and the object is looked up by identifier in
 * SceneObjectsReferenceManager. It can be repeated, since each pass starts by clearing what it is
 * about to bind.
 */
#include "game/story/TimelineBindingsSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sequencer/Timeline.h"
#include "game/story/SceneObjectsReferenceManager.h"

void TimelineBindingsSetup::Bind(engine::ClassBuilder<TimelineBindingsSetup>& b) {
    b.Field("playableDirector", &TimelineBindingsSetup::playableDirector)
        .Field("bindingMaps", &TimelineBindingsSetup::bindingMaps)
        .Command("SetUpBindings", &TimelineBindingsSetup::SetUpBindings);
}

void TimelineBindingsSetup::OnEnable() {
    SetUpBindings();
}

void TimelineBindingsSetup::SetUpBindings() {
    engine::TimelineDirector* director = playableDirector.Get();
    if (!director || !director->CurrentTimeline()) {
        engine::Log::Warning("TimelineBindingsSetup: no director with a cut-scene to bind", this);
        return;
    }
    // Held here: a binding made below cannot swap the asset, but nothing is lost if it did.
    const std::shared_ptr<engine::Timeline> timeline = director->CurrentTimeline();
    engine::Ref<SceneObjectsReferenceManager> references = SceneObjectsReferenceManager::Instance();
    // Not a return: the loop still runs and clears the matching outputs, so they end up unbound
    // instead of keeping old targets. With no maps there is nothing to bind, and the missing
    // manager is not reported.
    if (!references && !bindingMaps.empty())
        engine::Log::Error("TimelineBindingsSetup: no SceneObjectsReferenceManager in the scene; no track is bound",
                           this);
    // Each map searches from the first output again. If two maps name the same output, the later
    // one clears and replaces the earlier binding.
    for (const BindingMap& map : bindingMaps) {
        for (const engine::TimelineOutput& output : timeline->Outputs()) {
            engine::Log::Debug("output.streamName " + output.streamName, this);
            if (output.streamName != map.bindingName) continue;
            // Cleared before the lookup, so an unknown identifier cannot leave the track driving
            // its previous object.
            director->ClearBinding(output.track);
            // An identifier nobody has leaves the output unbound.
            if (engine::GameObject* object = references ? references->Find(map.objectIdentifier) : nullptr) {
                engine::Object* target = object;
                // An output without a binding type takes the GameObject itself; otherwise the
                // component of that type is bound.
                if (output.bindingType) target = object->GetComponent(*output.bindingType);
                director->SetBinding(output.track, target);
            }
            // Stops at the first match: with two outputs both named "Hero", the second keeps
            // whatever binding it had.
            break;
        }
    }
}
