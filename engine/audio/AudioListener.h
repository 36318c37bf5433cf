#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera: spatial audio sources fade
// with their distance from it and lean to the side of it they are on. The
// one enabled last is the one heard through; with none, every source plays flat.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
