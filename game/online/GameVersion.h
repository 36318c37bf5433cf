#pragma once

// The build numbers of this release, compared with the store's record.
struct GameVersion {
    static constexpr const char* iOS_BuildNumber = "0";  // not read by this build
    static constexpr const char* Android_BuildNumber = "2";
};
