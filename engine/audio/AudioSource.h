#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
enum class AudioEventKind : int;
struct MixVoice;

// Plays clips on the world's headless audio device. The main clip plays from
// Play to Stop or its end (or forever when looping); one-shots overlap it and
// each other and always run to their end. The play position advances with the
// real frame time times the pitch, so sound goes on while the game is paused
// (time scale 0). A clip started during a frame begins moving on the next frame.
//
// Scene data: "clip" ({"asset": "name"}), "volume" (0..1), "pitch", "loop",
// "mute", "playOnAwake" (off unless the data turns it on: nothing sounds
// unless asked). Sources play flat unless code gives them a spatial blend.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)

public:
    static void Bind(ClassBuilder<AudioSource>& b);

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // Changing the clip of a playing source stops it, as a real device would.
    void SetClip(std::shared_ptr<AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);  // kept within 0..1
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = value; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    // Starts the clip from the beginning (also when it is already playing).
    // A disabled source, or one without a clip, plays nothing and warns.
    void Play();
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Holds the clip and the one-shots where they are, until UnPause.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays already, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The main clip is playing and not paused (one-shots do not count).
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the main clip.
    float Time() const { return position_; }
    void SetTime(float seconds);
    int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // How far the source is heard as a sound in the scene: 0 (the default)
    // plays flat at full level wherever it is; 1 fades with the distance to
    // the audio listener, from full at minDistance to minDistance/distance,
    // and leans to the side it is on.
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);  // kept within 0..1

    // ---- used by the device ----
    // Moves the clip and the one-shots on by one frame of `dtSeconds`.
    void Advance(float dtSeconds);
    // Something still moves: the device keeps stepping this source.
    bool NeedsStepping() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    // Something would sound, now or after UnPause.
    bool HasVoices() const { return playing_ || !oneShots_.empty(); }
    // Appends what sounds now for the mixer: the main clip and each one-shot.
    void CollectVoices(std::vector<MixVoice>& out) const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // metres
    float maxDistance = 500.0f;  // metres

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float position = 0.0f;  // seconds
        std::uint64_t heldFrame = 0;
        float volumeScale = 1.0f;
        std::uint64_t voice = 0;  // the mixer's id for this playing
    };

    AudioDevice* Device() const;
    std::uint64_t CurrentFrame() const;
    bool CanPlay(const char* what) const;
    void Report(AudioEventKind kind, std::string clipName, float volumeScale = 1.0f) const;

    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.0f;  // seconds into the main clip
    std::uint64_t heldFrame_ = 0;  // the frame the clip was started in; it does not move in that frame
    std::uint64_t voice_ = 0;      // the mixer's id for the main clip's playing; new on each start or seek
    float voiceStart_ = 0.0f;      // seconds: where the mixer starts that playing
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
