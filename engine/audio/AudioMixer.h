#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

class AudioClip;

// One clip sounding on a source, as the world's audio device hands it to the
// mixer after each frame. The id stays the same while the same playing goes
// on (a looping clip, a paused one), so the mixer keeps its own play position
// for it; a new id starts at `startSeconds`.
struct MixVoice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double startSeconds = 0.0;
    float gain = 1.0f;   // the source's volume (times a one-shot's scale), 0 when muted
    float pitch = 1.0f;  // play-rate factor; below 0 plays backwards
    bool loop = false;
    bool paused = false;
    // 0 plays flat at full level; 1 fades with the distance to the listener
    // and leans to the listener's side it is on; between, a blend.
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};    // metres, world space
    float minDistance = 1.0f;    // metres: full level up to here
    float maxDistance = 500.0f;  // metres: no quieter beyond here
};

struct MixListener {
    bool present = false;  // without a listener every source plays flat
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

// The software mixer: every voice summed to interleaved stereo at 48 kHz,
// resampled from the clip's own rate by the pitch with linear interpolation,
// then clipped into full scale. The game's thread submits voices once a
// frame; the output's thread pulls mixed frames; a lock keeps the two apart.
class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // Gain changes glide over this many frames (5 ms) rather than step, which would click.
    static constexpr int kGlideFrames = 240;

    // A fresh voice id; unique within the run.
    static std::uint64_t NewVoiceId();

    // Replaces what plays: voices with known ids carry on from where the mixer
    // has them, new ids start, missing ones stop.
    void Submit(std::vector<MixVoice> voices, const MixListener& listener);

    // Mixes `frames` stereo frames into `out` (2 × frames floats in -1..1).
    void Mix(float* out, std::size_t frames);
    // The same as 16-bit signed samples.
    void MixS16(std::int16_t* out, std::size_t frames);

    // Voices still sounding (not finished, not paused).
    std::size_t ActiveVoices() const;

    // The left and right levels of `voice` heard by `listener` (its gain included).
    static void Levels(const MixVoice& voice, const MixListener& listener, float& left, float& right);

private:
    struct Playing {
        MixVoice voice;
        double frame = 0.0;                           // position in the clip's own frames
        float left = 0.0f, right = 0.0f;              // the levels now
        float targetLeft = 0.0f, targetRight = 0.0f;  // where they glide to
        bool finished = false;
    };

    void MixVoiceInto(Playing& p, float* out, std::size_t frames);

    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
    std::vector<float> scratch_;
};

}  // namespace engine
