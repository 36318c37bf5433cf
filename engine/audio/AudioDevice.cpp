#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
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
    if (g_verbose) Log::Debug("[audio] " + event.Describe(), event.source.Get());
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

void AudioDevice::Track(AudioSource& source) {
    for (const auto& s : sounding_)
        if (s.Get() == &source) return;
    sounding_.emplace_back(&source);
}

void AudioDevice::Update(float) {
    // Sound runs on real time: a paused game (time scale 0) still plays its
    // music and the clicks of the pause screen's buttons to their end.
    const float dtSeconds = Time::UnscaledDeltaTime();
    // Sources started while this runs (an event of a clip's end, say) join
    // the list for the next frame.
    const std::size_t n = sounding_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AudioSource* s = sounding_[i].Get()) s->Advance(dtSeconds);
    std::erase_if(sounding_, [](const Ref<AudioSource>& s) { return !s.Get() || !s->NeedsStepping(); });
}

}  // namespace engine
