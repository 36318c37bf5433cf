#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"

namespace engine {

// Where a scene's ambient light comes from.
enum class AmbientMode : int { Skybox = 0, Trilight = 1, Flat = 2, Custom = 3 };

// The lighting of the scenes shown, headless: each world has its own,
// starting with the sky box as source and a grey sky colour; with no world
// it reads as those defaults and ignores changes.
struct RenderSettings {
    static constexpr Color kDefaultAmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};

    static AmbientMode GetAmbientMode();
    static void SetAmbientMode(AmbientMode mode);
    static Color AmbientSkyColor();
    static void SetAmbientSkyColor(const Color& color);

    // Whether each change is a debug log line (for --verbose).
    static void SetLogChanges(bool on);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AmbientMode, {engine::AmbientMode::Skybox, "Skybox"},
                  {engine::AmbientMode::Trilight, "Trilight"}, {engine::AmbientMode::Flat, "Flat"},
                  {engine::AmbientMode::Custom, "Custom"})
