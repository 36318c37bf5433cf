/*
 * Keeps a device profile for each world and reads profiles from text. The four number getters go
 * through Profile(), which picks the current world's slot or the constant default, and
 * SetDeviceProfile writes that same slot. Parse only returns a profile and leaves this state
 * alone.
 */
#include "engine/render/SystemInfo.h"

#include "engine/core/World.h"

#include <charconv>

namespace engine {

namespace {

const DeviceProfile kDefault;

struct DeviceState {
    DeviceProfile profile;
};

// Takes the whole part or fails: from_chars skips no leading space and accepts no plus sign, and
// `at == end` refuses trailing characters, so "+8" and "8 " both fail. A number out of range is
// already in `out` when this returns false.
bool ReadPart(std::string_view part, int low, int high, int& out) {
    const char* end = part.data() + part.size();
    auto [at, ec] = std::from_chars(part.data(), end, out);
    return !part.empty() && ec == std::errc() && at == end && out >= low && out <= high;
}

}  // namespace

std::optional<DeviceProfile> DeviceProfile::Parse(std::string_view text, std::string* error) {
    if (text == "low") return Low();
    if (text == "mid") return Mid();
    if (text == "high") return High();
    struct Part {
        const char* what;
        int low, high;
        int DeviceProfile::*member;
    };
    static constexpr Part kParts[] = {
        {"system memory (MB)", 1, 1048576, &DeviceProfile::systemMemoryMB},
        {"graphics memory (MB)", 1, 1048576, &DeviceProfile::graphicsMemoryMB},
        {"processor count", 1, 1024, &DeviceProfile::processorCount},
        {"processor frequency (MHz)", 1, 100000, &DeviceProfile::processorFrequencyMHz},
    };
    DeviceProfile profile;
    std::string_view rest = text;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        const bool last = i == 3;
        // The fourth part must have no comma after it and the others must have one: "1,2,3" stops
        // at i = 2, "1,2,3,4,5" at i = 3.
        if (last != (comma == std::string_view::npos)) {
            if (error) *error = "give low, mid, high or four numbers MEM,GFX,CORES,MHZ";
            return std::nullopt;
        }
        std::string_view part = last ? rest : rest.substr(0, comma);
        const Part& p = kParts[i];
        // Writes straight into the local profile, which is dropped when any part fails.
        if (!ReadPart(part, p.low, p.high, profile.*p.member)) {
            // Only the first 32 characters are quoted, which keeps the message short for long
            // input.
            if (error)
                *error = std::string(p.what) + " must be a whole number from " + std::to_string(p.low) + " to " +
                         std::to_string(p.high) + " (got \"" + std::string(part.substr(0, 32)) + "\")";
            return std::nullopt;
        }
        if (!last) rest = rest.substr(comma + 1);
    }
    return profile;
}

const DeviceProfile& SystemInfo::Profile() {
    World* w = World::Current();
    return w ? w->Slots().Get<DeviceState>().profile : kDefault;
}

void SystemInfo::SetDeviceProfile(const DeviceProfile& profile) {
    if (World* w = World::Current()) w->Slots().Get<DeviceState>().profile = profile;
}

int SystemInfo::SystemMemorySize() {
    return Profile().systemMemoryMB;
}
int SystemInfo::GraphicsMemorySize() {
    return Profile().graphicsMemoryMB;
}
int SystemInfo::ProcessorCount() {
    return Profile().processorCount;
}
int SystemInfo::ProcessorFrequency() {
    return Profile().processorFrequencyMHz;
}

}  // namespace engine
