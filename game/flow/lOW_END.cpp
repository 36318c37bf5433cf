/*
 * Picks a quality level from the system memory size, once, at Start.
 */
#include "game/flow/lOW_END.h"

#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"

void lOW_END::Bind(engine::ClassBuilder<lOW_END>& b) {
    b.Field("lowRamThreshold", &lOW_END::lowRamThreshold).Field("mediumRamThreshold", &lOW_END::mediumRamThreshold);
}

void lOW_END::Start() {
    const int memory = engine::SystemInfo::SystemMemorySize();
    // With the defaults, 2048 gives level 0 and 4096 level 2; 3000 meets neither test and keeps
    // the level in force.
    if (memory <= lowRamThreshold)
        engine::QualitySettings::SetQualityLevel(0);
    else if (memory >= mediumRamThreshold)
        engine::QualitySettings::SetQualityLevel(2);
}
