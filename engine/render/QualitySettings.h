#pragma once

#include "engine/core/ContentJson.h"
#include "engine/core/EnumNames.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

// One quality level: how much the (headless) renderer would spend.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 1;
    ShadowQuality shadows = ShadowQuality::HardOnly;
    float shadowDistanceMetres = 40.0f;
    int antiAliasing = 0;  // samples: 0, 2, 4 or 8; the costly one to switch
    int textureLimit = 0;  // mip levels dropped from every texture, 0 to 3
    float lodBias = 1.0f;

    friend bool operator==(const QualityLevel&, const QualityLevel&) = default;
};

// The engine's quality levels and the one in effect, per world. The levels
// come from the project's quality file `content/quality.json`:
//   {"defaultLevel": 0,
//    "levels": [{"name": "Low", "pixelLightCount": 0, "shadows": "Disable",
//                "shadowDistance": 15, "antiAliasing": 0, "textureLimit": 1,
//                "lodBias": 0.4}, ...]}
// (every member of a level but "name" optional, keeping the defaults above;
// 1 to 16 levels). Before a file is opened the world has three built-in
// levels, "Low", "Medium" and "High", with level 0 in effect.
class QualitySettings {
public:
    static constexpr std::size_t kMaxLevels = 16;
    static constexpr const char* kFileName = "quality.json";

    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    static int GetQualityLevel();
    // Switches to a level. Without `applyExpensiveChanges` the costly
    // settings (anti-aliasing) stay as they are until a level is applied
    // with them. An index outside the levels is clamped, with a warning.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The settings in effect now.
    static const QualityLevel& Current();

    // Reads `<contentDir>/quality.json` when there is one and puts its
    // default level in effect; a bad file throws ContentError naming it and
    // changes nothing.
    static void Open(const std::filesystem::path& contentDir);
    // The levels of a parsed quality file; throws ContentError naming `file`
    // and the level.
    static std::vector<QualityLevel> ReadLevels(const Json& data, const std::string& file, int* defaultLevel = nullptr);
    // Replaces the levels and puts `current` in effect (all of it).
    static void SetLevels(std::vector<QualityLevel> levels, int current = 0);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShadowQuality, {engine::ShadowQuality::Disable, "Disable"},
                  {engine::ShadowQuality::HardOnly, "HardOnly"}, {engine::ShadowQuality::All, "All"})
