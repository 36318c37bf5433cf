#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the hardware reports: memory and graphics memory in megabytes, the
// processor's core count and frequency in megahertz. This machine is no
// phone, so runs read a fixed profile (the mid one unless told otherwise),
// never the host's.
struct DeviceProfile {
    int systemMemoryMB = 4096;
    int graphicsMemoryMB = 2048;
    int processorCount = 8;
    int processorFrequencyMHz = 2400;

    static DeviceProfile Low() { return {3072, 1024, 4, 1800}; }
    static DeviceProfile Mid() { return {}; }
    static DeviceProfile High() { return {8192, 4096, 10, 2800}; }

    // "low", "mid", "high", or four whole numbers "MEM,GFX,CORES,MHZ"
    // (memory and graphics memory 1 to 1048576 MB, 1 to 1024 cores, 1 to
    // 100000 MHz); anything else is none with the reason in `error`.
    static std::optional<DeviceProfile> Parse(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const DeviceProfile&, const DeviceProfile&) = default;
};

// The device the current world runs on; with no world, the default profile.
struct SystemInfo {
    static int SystemMemorySize();
    static int GraphicsMemorySize();
    static int ProcessorCount();
    static int ProcessorFrequency();
    static const DeviceProfile& Profile();
    static void SetDeviceProfile(const DeviceProfile& profile);
};

}  // namespace engine
