#pragma once

#include "engine/core/Component.h"

// The simpler chooser: the engine's quality level from the amount of memory
// alone, when its scene starts. It leaves the frame rate and the stored
// tier alone.
class lOW_END : public engine::Component {
    ENGINE_COMPONENT(lOW_END, engine::Component)

public:
    static void Bind(engine::ClassBuilder<lOW_END>& b);

    int lowRamThreshold = 2048;     // megabytes: at most this sets level 0
    int mediumRamThreshold = 4096;  // megabytes: at least this sets level 2

protected:
    void Start() override;
};
