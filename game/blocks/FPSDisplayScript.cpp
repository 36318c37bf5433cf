/*
 * Counts its updates over a stretch of real time and writes the last full count to a label,
 * keeping one display alive across scenes.
 */
#include "game/blocks/FPSDisplayScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <string>

void FPSDisplayScript::Start() {
    engine::World& world = engine::World::Require();
    // The display that has already started and moved to the persistent scene is the one that
    // stays; a later one gives way to it.
    for (FPSDisplayScript* other : world.FindObjectsOfType<FPSDisplayScript>(true))
        if (other != this && other->Started() &&
            other->gameObject()->GetScene() == world.SceneHosting().PersistentScene()) {
            world.Destroy(gameObject());
            return;
        }
    timeA = engine::Time::RealtimeSinceStartup();
    text = GetComponent<engine::Text>();
    world.DontDestroyOnLoad(gameObject());
}

void FPSDisplayScript::Update() {
    if (IsPendingDestroy()) return;
    int n = fps + 1;
    const float now = engine::Time::RealtimeSinceStartup();
    // The frame that closes a window counts in it: frames 0.3 s apart pass the mark at 1.2 s and
    // show 4.
    if (now - timeA > 1.0f) {
        lastFPS = n;
        timeA = now;
        n = 0;
    }
    fps = n;
    if (engine::Text* label = text.Get())
        label->SetText(std::to_string(lastFPS));
    else
        text = GetComponent<engine::Text>();
}
