/*
 * Picks a graphics tier from the device's memory and core count when none is stored, and applies
 * the stored tier when the setting is set. Start subscribes and then either stores a first choice,
 * which comes back through the event, or calls the handler itself. The handler reads the setting
 * afresh and reaches ApplyTier through one of the tier methods.
 */
#include "game/flow/AdjustQualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/services/Application.h"
#include "game/flow/GameConstants.h"

void AdjustQualitySettings::Bind(engine::ClassBuilder<AdjustQualitySettings>& b) {
    b.Field("currentSettings", &AdjustQualitySettings::currentSettings)
        .Handler("LowTire", &AdjustQualitySettings::LowTire)
        .Handler("MidTire", &AdjustQualitySettings::MidTire)
        .Handler("HighTire", &AdjustQualitySettings::HighTire);
}

void AdjustQualitySettings::Start() {
    // Must come before the store below: on a first run the tier is applied only through this
    // event.
    GameConstants::OnGraphicSettingUpdate().Subscribe(this, &AdjustQualitySettings::ChangeGraphicsSettings);
    const int stored = GameConstants::GraphicSettings();
    if (stored == -1) {
        const int memory = engine::SystemInfo::SystemMemorySize();
        const int graphicsMemory = engine::SystemInfo::GraphicsMemorySize();
        const int cores = engine::SystemInfo::ProcessorCount();
        const float speed = static_cast<float>(engine::SystemInfo::ProcessorFrequency());
        engine::Log::Debug("systemMemory " + std::to_string(memory) + " graphicsMemory " +
                               std::to_string(graphicsMemory) + " processorCount " + std::to_string(cores) +
                               " processorSpeed " + engine::FormatGeneral(speed),
                           this);
        int tier = 1;
        // One low figure is enough for tier 0, while tier 2 needs all three high. A device with 8
        // cores, 4096 of graphics memory and 8192 of memory stays at 1, since 8 is not above 8.
        // The processor speed is logged but takes no part in the choice.
        if (memory <= 3072 || graphicsMemory <= 1024 || cores <= 4)
            tier = 0;
        else if (cores > 8 && graphicsMemory > 2048 && memory > 4096)
            tier = 2;
        // The store raises the change event, whose handler applies the tier.
        GameConstants::SetGraphicSettings(tier);
        return;
    }
    // A later run: the stored tier is put in effect quietly, so a high
    // device does not play on the engine's first level until the player
    // touches the options.
    if (stored < 0 || stored > 2)
        engine::Log::Warning("The stored graphics tier " + std::to_string(stored) + " is not 0, 1 or 2; using low.",
                             this);
    ChangeGraphicsSettings();
}

void AdjustQualitySettings::OnDestroy() {
    // The event belongs to the world, not to this component, so the subscription made in Start is
    // taken back here.
    GameConstants::OnGraphicSettingUpdate().Unsubscribe(this, &AdjustQualitySettings::ChangeGraphicsSettings);
}

void AdjustQualitySettings::ChangeGraphicsSettings() {
    // A value outside 0 to 2 lands in the default, which is the low tier that the warning in Start
    // announces.
    switch (GameConstants::GraphicSettings()) {
        case 2: HighTire(); break;
        case 1: MidTire(); break;
        default: LowTire(); break;
    }
}

void AdjustQualitySettings::LowTire() { ApplyTier(0, "LOW", 30); }
void AdjustQualitySettings::MidTire() { ApplyTier(1, "MID", 60); }
void AdjustQualitySettings::HighTire() { ApplyTier(2, "HIGH", 60); }

void AdjustQualitySettings::ApplyTier(int qualityLevel, const char* name, int framesPerSecond) {
    engine::QualitySettings::SetQualityLevel(qualityLevel, true);
    currentSettings = name;
    engine::Application::SetTargetFrameRate(framesPerSecond);
}
