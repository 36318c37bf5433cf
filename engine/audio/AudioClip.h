#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: its length, and the decoded samples the mixer plays. Content lists
// clips under "clips" in content/assets/*.json, each either a file of the
// content folder (Ogg Vorbis, mono or stereo) whose length it takes, or a bare
// length for a clip that only times things and is never heard:
//   {"clips": {"MenuMusic": {"file": "audio/menu.ogg"}, "Hum": {"length": 2.0}}}
// The length alone decides when a source stops playing the clip.
class AudioClip final : public Asset {
public:
    AudioClip() = default;
    // A silent clip that only lasts.
    AudioClip(std::string name, float lengthSeconds);
    // A clip of decoded sound: `samples` interleaved by `channels` (1 or 2),
    // `sampleRate` frames a second; the length follows from them.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    float Length() const { return length; }

    bool HasSamples() const { return !samples_.empty(); }
    const std::vector<float>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Samples per channel.
    std::size_t FrameCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // The file it was decoded from; empty for a clip made in code.
    const std::string& File() const { return file_; }

    // Decodes an Ogg Vorbis file; null with `error` naming the file when it
    // cannot be read, does not decode, or holds no sound.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, const std::filesystem::path& file,
                                             std::string& error);

    // Reads one entry of the "clips" kind ({"file": path under the content
    // folder} or {"length": seconds > 0}); null with `error` set otherwise.
    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

    // Bounds on what a clip file may hold, so a stray file cannot take the memory.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    static constexpr double kMaxSeconds = 600.0;

    float length = 0.0f;  // seconds

private:
    std::vector<float> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::string file_;
};

}  // namespace engine
