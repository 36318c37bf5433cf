#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequencer/TimelineDirector.h"

#include <string>
#include <vector>

// Binds the tracks of a cut-scene to scene objects named by identifier
// (SceneObjectsReferenceManager), each time it is enabled, so cut-scenes
// made at run time (objective copies) reach the objects of the scene they
// play in. Also an authoring command, "SetUpBindings", that binds and saves.
class TimelineBindingsSetup : public engine::Component {
    ENGINE_COMPONENT(TimelineBindingsSetup, engine::Component)

public:
    // One track output, by name, and the identifier of the object to bind it to.
    struct BindingMap {
        std::string bindingName;
        std::string objectIdentifier;

        template <class V>
        void Visit(V& v) {
            v("bindingName", bindingName);
            v("objectIdentifier", objectIdentifier);
        }
    };

    static void Bind(engine::ClassBuilder<TimelineBindingsSetup>& b);

    // For each map in order: the first output of the director's cut-scene
    // with exactly that name loses its binding and is bound to the
    // component of its binding type on the named object (none when the
    // object has none, or no object has the identifier). Every output
    // visited on the way is a debug line "output.streamName <name>".
    void SetUpBindings();

    engine::Ref<engine::TimelineDirector> playableDirector;
    std::vector<BindingMap> bindingMaps;

protected:
    void OnEnable() override;
};
