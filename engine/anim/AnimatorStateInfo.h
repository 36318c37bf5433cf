#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Stable 32-bit hash of a state, tag or parameter name (FNV-1a), the same on every machine.
int AnimatorStringToHash(std::string_view name);

// What a layer of an animator is playing, as handed to behaviours and callers.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Layer.State"
    int shortNameHash = 0;  // hash of "State"
    int tagHash = 0;
    // 0 at the start, 1 at the end of the first play; grows past 1 as a looping state repeats.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds of one play of the clip
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // from its speed parameter, 1 without one
    bool loop = false;
    const std::string* name = nullptr;  // owned by the controller
    const std::string* tag = nullptr;

    bool IsName(std::string_view stateName) const { return name && *name == stateName; }
    bool IsTag(std::string_view stateTag) const { return tag && *tag == stateTag; }
    const std::string& Name() const;
    const std::string& Tag() const;
};

}  // namespace engine
