#pragma once

namespace engine {

// Whether this run counts as a debug build, for what the game shows only to
// its developers (the enemies' state labels, say). Each world starts with
// the build's own answer: on when compiled without NDEBUG (CMake's Debug
// configuration), off otherwise; `lantern --debug-build` turns it on for a
// run, and tests set it either way. With no world it reads as the build's
// answer and ignores changes.
struct DebugBuild {
    static bool IsOn();
    static void Set(bool on);
    static bool CompiledAsDebug();
};

}  // namespace engine
