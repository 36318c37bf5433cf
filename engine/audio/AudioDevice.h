#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/Serial.h"
#include "engine/core/System.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class World;

enum class AudioEventKind : int { Play = 0, Stop = 1, Pause = 2, UnPause = 3, End = 4, OneShot = 5 };

// One thing the device heard: a source starting, stopping, pausing or
// resuming its clip, a clip running out, or a one-shot starting.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    double time = 0.0;         // scaled seconds since start-up
    std::uint64_t frame = 0;   // the frame it happened in (the last finished frame outside one)
    Ref<AudioSource> source;
    std::string sourcePath;    // the source's object path, kept after it is gone
    std::string clip;          // the clip's name, empty when none
    float volume = 0.0f;       // 0..1, the one-shot's own scale included
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;

    // "play MenuMusic on UI/Audio/Music (volume 0.50, pitch 1.00, loop)"
    std::string Describe() const;
};

// The world's audio output. It steps every sounding source once per frame
// (after the components' Update), keeps a record of what played, for tests to
// check and, when verbose, for the log to show, and hands what sounds to its
// mixer, which a sound output (engine/platform) pulls from when one is open.
class AudioDevice final : public System {
public:
    AudioDevice();
    ~AudioDevice() override;

    // The device of `world`, added the first time it is asked for.
    static AudioDevice& Of(World& world);
    // The current world's device; null without a world.
    static AudioDevice* Current();

    // Every event is also written to the log as a debug line while on. The
    // switch is global: the application sets it once; tests turn it off again.
    static void SetVerbose(bool on);
    static bool Verbose();

    const std::vector<AudioEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Events of the kind, of one clip when `clip` is not empty.
    int Count(AudioEventKind kind, std::string_view clip = {}) const;
    // Sources being stepped now.
    std::size_t SoundingCount() const { return sounding_.size(); }

    // The mixer this world's sound goes to; shared with the output that plays it.
    const std::shared_ptr<AudioMixer>& Mixer() const { return mixer_; }
    AudioListener* Listener() const { return listener_.Get(); }

    // ---- used by audio sources ----
    void Record(AudioEvent event);
    void Track(AudioSource& source);
    // ---- used by audio listeners ----
    void SetListener(AudioListener* listener);
    void DropListener(const AudioListener& listener);

    void Update(float dtSeconds) override;
    // After the other systems, so a clip started by one of them this frame is held.
    int Order() const override { return 100; }

    // The record keeps the latest events only, so a long session stays small.
    static constexpr std::size_t kMaxEvents = 8192;

private:
    // Tells the mixer what sounds after this frame.
    void SubmitVoices();

    std::vector<Ref<AudioSource>> sounding_;
    // Paused sources: not stepped, but their voices hold their place in the mixer.
    std::vector<Ref<AudioSource>> held_;
    std::vector<AudioEvent> events_;
    std::shared_ptr<AudioMixer> mixer_;
    Ref<AudioListener> listener_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AudioEventKind, {engine::AudioEventKind::Play, "Play"},
                  {engine::AudioEventKind::Stop, "Stop"}, {engine::AudioEventKind::Pause, "Pause"},
                  {engine::AudioEventKind::UnPause, "UnPause"}, {engine::AudioEventKind::End, "End"},
                  {engine::AudioEventKind::OneShot, "OneShot"})
