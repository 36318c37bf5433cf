#pragma once

#include "engine/core/Component.h"

#include <string>

// Chooses the graphics tier from the device the first time the game runs
// and applies a tier whenever the stored setting is set (its own first
// choice, or the options screen's toggles). A tier is an engine quality
// level with a target frame rate: low 0 at 30, mid 1 at 60, high 2 at 60.
// It sits on an object kept across scene loads, so the options screen of
// any scene is applied.
class AdjustQualitySettings : public engine::Component {
    ENGINE_COMPONENT(AdjustQualitySettings, engine::Component)

public:
    static void Bind(engine::ClassBuilder<AdjustQualitySettings>& b);

    // Apply one tier whatever is stored; they store nothing.
    void LowTire();
    void MidTire();
    void HighTire();

    // The recorded name of the tier this component applied last ("LOW",
    // "MID", "HIGH"); empty until then.
    std::string currentSettings;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeGraphicsSettings();
    void ApplyTier(int qualityLevel, const char* name, int framesPerSecond);
};
