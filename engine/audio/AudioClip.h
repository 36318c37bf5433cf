#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

#include <memory>
#include <string>

namespace engine {

// A sound as the headless device knows it: a name and a length. Nothing is
// decoded; the length is all that decides when a source stops playing it.
// Content lists clips under "clips" in content/assets/*.json:
//   {"clips": {"MenuMusic": {"length": 62.5}}}
class AudioClip final : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds);

    float Length() const { return length; }

    // Reads one entry of the "clips" kind; null with `error` set when the
    // entry is not {"length": seconds > 0}.
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

    float length = 0.0f;  // seconds
};

}  // namespace engine
