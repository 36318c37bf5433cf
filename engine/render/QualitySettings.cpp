/*
 * Keeps a list of quality levels per world, the chosen index, and a separate copy of the settings
 * in effect. Open reads the file, ReadLevels checks all of it, and only then does SetLevels
 * replace the world's state, so a file that fails leaves the old levels standing. SetQualityLevel
 * switches within the list and may hold back anti-aliasing, which is why Current can differ from
 * the listed level.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {

// The values follow the member order of QualityLevel, so a member added in the middle there must
// be added here too.
std::vector<QualityLevel> BuiltInLevels() {
    return {
        {"Low", 0, ShadowQuality::Disable, 15.0f, 0, 1, 0.4f},
        {"Medium", 1, ShadowQuality::HardOnly, 40.0f, 2, 0, 0.7f},
        {"High", 2, ShadowQuality::All, 70.0f, 4, 0, 1.0f},
    };
}

struct QualityState {
    std::vector<QualityLevel> levels = BuiltInLevels();
    int current = 0;
    // Copied from `levels`, which must stay declared above it because members are initialised in
    // that order.
    QualityLevel applied = levels[0];
};

QualityState& State() {
    return World::Require().Slots().Get<QualityState>();
}

// Needs a count of at least 1, as clamp is undefined when the upper bound is below the lower. With
// 3 levels, 5 becomes 2 and -1 becomes 0.
int Clamp(int index, std::size_t count) {
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::Levels() {
    return State().levels;
}

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> names;
    for (const QualityLevel& l : State().levels) names.push_back(l.name);
    return names;
}

int QualitySettings::GetQualityLevel() {
    return State().current;
}

const QualityLevel& QualitySettings::Current() {
    return State().applied;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    QualityState& s = State();
    const int level = Clamp(index, s.levels.size());
    if (level != index)
        Log::Warning("Quality level " + std::to_string(index) + " does not exist; using " + std::to_string(level) +
                     " (\"" + s.levels[static_cast<std::size_t>(level)].name + "\")");
    // Saved before `applied` is overwritten. Going from the built-in Low to High without expensive
    // changes gives index 2 and High's settings but 0 samples; a second call with them brings the
    // 4.
    const int keptAntiAliasing = s.applied.antiAliasing;
    s.current = level;
    s.applied = s.levels[static_cast<std::size_t>(level)];
    if (!applyExpensiveChanges) s.applied.antiAliasing = keptAntiAliasing;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    // An empty list is ignored, which keeps the rule that there is always a level to clamp to and
    // apply.
    if (levels.empty()) return;
    QualityState& s = State();
    s.levels = std::move(levels);
    s.current = Clamp(current, s.levels.size());
    s.applied = s.levels[static_cast<std::size_t>(s.current)];
}

std::vector<QualityLevel> QualitySettings::ReadLevels(const Json& data, const std::string& file, int* defaultLevel) {
    // Throws and so never returns; the lines after each check rely on that, such as using `list`
    // once it is known to be an array.
    auto fail = [&](const std::string& why) { throw ContentError(file + ": " + why); };
    if (!data.is_object()) fail("a quality file is an object with \"levels\"");
    // A misspelt key is an error here, not a setting silently left at its default.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "levels" && it.key() != "defaultLevel") fail("unknown member \"" + it.key() + "\"");
    auto list = data.find("levels");
    if (list == data.end() || !list->is_array() || list->empty() || list->size() > kMaxLevels)
        fail("\"levels\" must be an array of 1 to " + std::to_string(kMaxLevels) + " levels");
    std::vector<QualityLevel> levels;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& l = (*list)[i];
        std::string where = "level " + std::to_string(i);
        // Captures `where` by reference, so messages after the name is read include it.
        auto bad = [&](const std::string& why) { fail(where + ": " + why); };
        if (!l.is_object()) bad("a level is an object");
        QualityLevel level;
        auto name = l.find("name");
        if (name == l.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            bad("\"name\" must be a text");
        level.name = name->get<std::string>();
        where += " (\"" + level.name + "\")";
        for (auto it = l.begin(); it != l.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            std::string error;
            bool ok = true;
            if (k == "name") continue;
            if (k == "pixelLightCount") ok = ReadJsonNumber(v, level.pixelLightCount, error, 0, 8);
            else if (k == "shadowDistance") ok = ReadJsonNumber(v, level.shadowDistanceMetres, error, 0.0f, 10000.0f);
            else if (k == "textureLimit") ok = ReadJsonNumber(v, level.textureLimit, error, 0, 3);
            else if (k == "lodBias") ok = ReadJsonNumber(v, level.lodBias, error, 0.01f, 10.0f);
            else if (k == "antiAliasing") {
                ok = ReadJsonNumber(v, level.antiAliasing, error, 0, 8);
                // The range check alone would let through counts such as 3 or 6.
                if (ok && level.antiAliasing != 0 && level.antiAliasing != 2 && level.antiAliasing != 4 &&
                    level.antiAliasing != 8) {
                    ok = false;
                    error = "must be 0, 2, 4 or 8, got " + std::to_string(level.antiAliasing);
                }
            } else if (k == "shadows") {
                // Starts as a failure, and only a text equal to one of the enum's names clears it.
                ok = false;
                error = "must be \"Disable\", \"HardOnly\" or \"All\"";
                for (ShadowQuality q : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
                    if (v.is_string() && v.get_ref<const std::string&>() == EnumName(q)) {
                        level.shadows = q;
                        ok = true;
                    }
            } else {
                bad("unknown member \"" + k + "\"");
            }
            if (!ok) bad("\"" + k + "\": " + error);
        }
        levels.push_back(std::move(level));
    }
    int first = 0;
    if (auto d = data.find("defaultLevel"); d != data.end()) {
        std::string error;
        // The upper bound is the last index: three levels allow 0 to 2. Without the member, level
        // 0 is the default.
        if (!ReadJsonNumber(*d, first, error, 0, static_cast<int>(levels.size()) - 1))
            fail("\"defaultLevel\": " + error);
    }
    // Written only once the whole file has passed, so a throw leaves the caller's value alone.
    if (defaultLevel) *defaultLevel = first;
    return levels;
}

void QualitySettings::Open(const std::filesystem::path& contentDir) {
    const std::filesystem::path path = contentDir / kFileName;
    // Having no quality file is not an error; the world keeps the levels it has.
    if (!std::filesystem::exists(path)) return;
    const Json data = ReadContentFile(path);
    int first = 0;
    std::vector<QualityLevel> levels =
        GuardContentJson(path.string(), [&] { return ReadLevels(data, path.string(), &first); });
    SetLevels(std::move(levels), first);
}

}  // namespace engine
