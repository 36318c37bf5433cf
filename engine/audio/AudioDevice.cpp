/*
 * Steps the sounding sources each frame, records their events and gives the mixer a fresh set of
 * voices. A source enters sounding_ through Track; Update advances it, lists it in held_ if it is
 * paused with voices, and drops it from sounding_ once it needs no stepping. SubmitVoices then
 * gathers voices from both lists, along with the listener's position.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
bool g_verbose = false;
}  // namespace

std::string AudioEvent::Describe() const {
    char tail[96];
    std::snprintf(tail, sizeof tail, " (volume %.2f, pitch %.2f%s%s)", static_cast<double>(volume),
                  static_cast<double>(pitch), loop ? ", loop" : "", mute ? ", muted" : "");
    std::string out = EnumName(kind);
    if (!clip.empty()) out += " " + clip;
    out += " on " + sourcePath;
    out += tail;
    return out;
}

AudioDevice::AudioDevice() : mixer_(std::make_shared<AudioMixer>()) {}

// An output may outlive the world; it goes quiet with it.
AudioDevice::~AudioDevice() { mixer_->Submit({}, {}); }

AudioDevice& AudioDevice::Of(World& world) { return *world.EnsureSystem<AudioDevice>(); }

AudioDevice* AudioDevice::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

void AudioDevice::SetVerbose(bool on) { g_verbose = on; }
bool AudioDevice::Verbose() { return g_verbose; }

int AudioDevice::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

void AudioDevice::Record(AudioEvent event) {
    // The current world is the fallback; the world of the source's own object wins. With neither,
    // time and frame stay as the caller set them.
    World* w = World::Current();
    if (AudioSource* s = event.source.Get()) {
        if (s->gameObject()) {
            event.sourcePath = s->gameObject()->Path();
            if (s->gameObject()->GetWorld()) w = s->gameObject()->GetWorld();
        }
    }
    if (w) {
        event.time = w->TimeData().time;
        event.frame = w->TimeData().frameCount;
    }
    // Logging comes before the move below, which empties the event.
    if (g_verbose) Log::Debug("[audio] " + event.Describe(), event.source.Get());
    // At 8192 events the oldest 4096 go in one step, so the costly shift of the vector is not
    // repeated for each new event.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

void AudioDevice::Track(AudioSource& source) {
    // Leaving held_ first keeps a resumed source from submitting its voices twice; the scan below
    // keeps it from being advanced twice a frame.
    std::erase_if(held_, [&](const Ref<AudioSource>& s) { return s.Get() == &source; });
    for (const auto& s : sounding_)
        if (s.Get() == &source) return;
    sounding_.emplace_back(&source);
}

void AudioDevice::SetListener(AudioListener* listener) { listener_ = listener; }

void AudioDevice::DropListener(const AudioListener& listener) {
    // If B was enabled after A, disabling A leaves B as the listener.
    if (listener_.Get() == &listener) listener_ = nullptr;
}

void AudioDevice::SubmitVoices() {
    std::vector<MixVoice> voices;
    for (const auto* list : {&sounding_, &held_})
        for (const auto& s : *list)
            if (AudioSource* source = s.Get()) source->CollectVoices(voices);
    MixListener ears;
    if (AudioListener* l = listener_.Get(); l && l->IsActiveAndEnabled() && l->transform()) {
        ears.present = true;
        ears.position = l->transform()->Position();
        ears.right = l->transform()->Right();
    }
    // This replaces the mixer's whole list, so a voice left out of it falls silent.
    mixer_->Submit(std::move(voices), ears);
}

void AudioDevice::Update(float) {
    // Sound runs on real time: a paused game (time scale 0) still plays its
    // music and the clicks of the pause screen's buttons to their end.
    const float dtSeconds = Time::UnscaledDeltaTime();
    // Sources started while this runs (an event of a clip's end, say) join
    // the list for the next frame.
    const std::size_t n = sounding_.size();
    // Track may grow the vector during this loop and reallocate it, so it goes by index rather
    // than by iterator.
    for (std::size_t i = 0; i < n; ++i)
        if (AudioSource* s = sounding_[i].Get()) s->Advance(dtSeconds);
    for (const auto& s : sounding_)
        if (s.Get() && s->IsPaused() && s->HasVoices()) held_.push_back(s);
    // Paused sources were copied to held_ above, so dropping them here does not lose their voices.
    std::erase_if(sounding_, [](const Ref<AudioSource>& s) { return !s.Get() || !s->NeedsStepping(); });
    std::erase_if(held_, [](const Ref<AudioSource>& s) { return !s.Get() || !s->IsPaused() || !s->HasVoices(); });
    SubmitVoices();
}

}  // namespace engine
