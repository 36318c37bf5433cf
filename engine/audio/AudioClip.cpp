#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : length(lengthSeconds) { SetName(std::move(name)); }

std::shared_ptr<Asset> AudioClip::Load(const std::string& name, const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "expected {\"length\": seconds}, got " + JsonKindName(data);
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "length") {
            error = "unknown member \"" + it.key() + "\"";
            return nullptr;
        }
    auto length = data.find("length");
    if (length == data.end()) {
        error = "needs a \"length\" in seconds";
        return nullptr;
    }
    float seconds = 0.0f;
    if (!ReadJsonNumber(*length, seconds, error)) {
        error = "\"length\": " + error;
        return nullptr;
    }
    // A clip of no length would end the moment it starts; that is a content slip.
    if (!(seconds > 0.0f)) {
        error = "\"length\" must be more than 0 seconds";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, seconds);
}

}  // namespace engine
