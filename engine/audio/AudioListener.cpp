/*
 * Makes itself the device's listener on enable and withdraws on disable, using the current world
 * when it has no game object.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() {
    if (World* w = gameObject() ? gameObject()->GetWorld() : World::Current()) AudioDevice::Of(*w).SetListener(this);
}

void AudioListener::OnDisable() {
    if (World* w = gameObject() ? gameObject()->GetWorld() : World::Current()) AudioDevice::Of(*w).DropListener(*this);
}

}  // namespace engine
