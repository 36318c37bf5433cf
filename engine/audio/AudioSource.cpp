/*
 * Keeps the play state of a source's main clip and its one-shots and reports starts, stops, pauses
 * and ends to the audio device. Play and PlayOneShot register the source through Track; Advance
 * then moves the positions by frame time and drops what has ended. CollectVoices describes the
 * same playings to the mixer, which keeps its own position for each voice id. A restart or seek
 * therefore has to take a new id, or the mixer would simply carry on.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Bind(ClassBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop)
        .Handler("Pause", &AudioSource::Pause)
        .Handler("UnPause", &AudioSource::UnPause)
        .Handler("SetVolume", &AudioSource::SetVolume)
        .Handler("SetMute", &AudioSource::SetMute);
}

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Falls back to the current world when the source has no object or its object has no world. Null
// when there is neither, so callers check the result.
AudioDevice* AudioSource::Device() const {
    World* w = gameObject() ? gameObject()->GetWorld() : nullptr;
    if (!w) w = World::Current();
    return w ? &AudioDevice::Of(*w) : nullptr;
}

std::uint64_t AudioSource::CurrentFrame() const {
    World* w = gameObject() ? gameObject()->GetWorld() : nullptr;
    if (!w) w = World::Current();
    // Outside a frame this is the last finished one, so a clip started
    // between frames moves in the very next frame.
    return w ? w->TimeData().frameCount : 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    // The stop is reported before `clip` is replaced, so the event carries the old clip's name.
    if (playing_) {
        // Only the main clip goes; one-shots keep their own clips.
        Report(AudioEventKind::Stop, clip ? clip->Name() : "");
        playing_ = false;
        // The pause outlives the main clip only while one-shots are still held by it.
        paused_ = paused_ && !oneShots_.empty();
    }
    position_ = 0.0f;
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) { volume = Clamp01(value); }

// Infinities and NaN both become 0 (flat) instead of being clamped, so an infinite value does not
// end up as 1.
void AudioSource::SetSpatialBlend(float value) { spatialBlend = std::isfinite(value) ? Clamp01(value) : 0.0f; }

void AudioSource::CollectVoices(std::vector<MixVoice>& out) const {
    const glm::vec3 where = transform() ? transform()->Position() : glm::vec3(0.0f);
    auto voice = [&](std::uint64_t id, const std::shared_ptr<AudioClip>& c, float at, float scale, bool loops) {
        MixVoice v;
        v.id = id;
        v.clip = c;
        v.startSeconds = at;
        // A muted voice is still submitted, at gain 0, because the mixer stops voices that go
        // missing. `volume` is a public field that may lie outside 0..1, so it is clamped before
        // scaling and again after: 0.5 × 3 gives 1, and 2 × 0.5 gives 0.5.
        v.gain = mute ? 0.0f : Clamp01(Clamp01(volume) * scale);
        v.pitch = pitch;
        v.loop = loops;
        v.paused = paused_;
        v.spatialBlend = spatialBlend;
        v.position = where;
        v.minDistance = minDistance;
        v.maxDistance = maxDistance;
        out.push_back(std::move(v));
    };
    // The mixer hears a start a frame late and plays it from its beginning, so
    // no attack is lost; from then on it keeps its own position.
    if (playing_ && clip) voice(voice_, clip, voiceStart_, 1.0f, loop);
    // One-shots never loop, whatever `loop` says. The start stays 0 on later frames too; the known
    // id tells the mixer to carry on.
    for (const auto& s : oneShots_)
        if (s.clip) voice(s.voice, s.clip, 0.0f, s.volumeScale, false);
}

void AudioSource::Report(AudioEventKind kind, std::string clipName, float volumeScale) const {
    AudioDevice* device = Device();
    if (!device) return;
    AudioEvent e;
    e.kind = kind;
    e.source = const_cast<AudioSource*>(this);
    e.clip = std::move(clipName);
    // The volume is reported as if unmuted; mute travels in its own field.
    e.volume = Clamp01(Clamp01(volume) * volumeScale);
    e.pitch = pitch;
    e.loop = kind != AudioEventKind::OneShot && loop;
    e.mute = mute;
    device->Record(std::move(e));
}

bool AudioSource::CanPlay(const char* what) const {
    if (!gameObject() || !IsActiveAndEnabled()) {
        Log::Warning(std::string("Cannot ") + what + " on a disabled audio source.", this);
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) {
        Log::Warning("The audio source has no clip to play.", this);
        return;
    }
    playing_ = true;
    // This also releases one-shots that were held by a pause.
    paused_ = false;
    position_ = 0.0f;
    heldFrame_ = CurrentFrame();
    voice_ = AudioMixer::NewVoiceId();
    voiceStart_ = 0.0f;
    Report(AudioEventKind::Play, clip->Name());
    if (AudioDevice* device = Device()) device->Track(*this);
}

void AudioSource::Stop() {
    // Both values are taken before the state is cleared. The name stays empty when only one-shots
    // were sounding, and an idle source reports nothing.
    bool sounding = playing_ || !oneShots_.empty();
    std::string stopped = playing_ && clip ? clip->Name() : "";
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
    oneShots_.clear();
    if (!sounding) return;
    Report(AudioEventKind::Stop, std::move(stopped));
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    Report(AudioEventKind::Pause, playing_ && clip ? clip->Name() : "");
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Report(AudioEventKind::UnPause, playing_ && clip ? clip->Name() : "");
    // NeedsStepping was false during the pause, so the source is handed to the device again.
    if (AudioDevice* device = Device()) device->Track(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot) {
        Log::Warning("PlayOneShot needs a clip.", this);
        return;
    }
    // `paused_` is left alone: a one-shot added during a pause waits for UnPause with the rest.
    oneShots_.push_back({oneShot, 0.0f, CurrentFrame(), volumeScale, AudioMixer::NewVoiceId()});
    Report(AudioEventKind::OneShot, oneShot->Name(), volumeScale);
    if (AudioDevice* device = Device()) device->Track(*this);
}

// Without a clip the only valid time is 0. Seeking does not start a stopped source.
void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->Length() : 0.0f;
    position_ = std::clamp(seconds, 0.0f, length);
    voice_ = AudioMixer::NewVoiceId();  // the mixer picks the clip up again from here
    voiceStart_ = position_;
}

void AudioSource::Advance(float dtSeconds) {
    if (paused_) return;
    const std::uint64_t frame = CurrentFrame();
    // Seconds of clip per frame: 0.02 s at pitch 1.5 moves 0.03 s, and a negative pitch moves
    // back.
    const float step = dtSeconds * pitch;

    // A one-shot runs to its end whichever way the pitch goes.
    for (auto& s : oneShots_)
        if (s.heldFrame != frame) s.position += std::fabs(step);
    // Finished one-shots go without an End event; only the main clip reports one.
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip || s.position >= s.clip->Length(); });

    if (!playing_ || heldFrame_ == frame) return;
    if (!clip) {
        playing_ = false;
        position_ = 0.0f;
        return;
    }
    const float length = clip->Length();
    position_ += step;
    if (position_ >= 0.0f && position_ < length) return;
    if (loop) {
        // fmod keeps the sign, hence the correction below. With a 2 s clip, 2.5 wraps to 0.5, and
        // -0.3 stays -0.3 and becomes 1.7.
        position_ = std::fmod(position_, length);
        if (position_ < 0.0f) position_ += length;  // played backwards past the start
        return;
    }
    playing_ = false;
    position_ = 0.0f;
    Report(AudioEventKind::End, clip->Name());
}

void AudioSource::OnEnable() {
    // The clip is tested here so that a source without one stays silent instead of warning in
    // Play.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
