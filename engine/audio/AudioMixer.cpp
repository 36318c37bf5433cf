#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// How far a fully spatial source on one side takes the level of the other ear down.
constexpr float kFarEarCut = 0.7f;
}  // namespace

std::uint64_t AudioMixer::NewVoiceId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void AudioMixer::Levels(const MixVoice& voice, const MixListener& listener, float& left, float& right) {
    const float gain = std::isfinite(voice.gain) ? std::clamp(voice.gain, 0.0f, 1.0f) : 0.0f;
    left = right = gain;
    const float blend = std::isfinite(voice.spatialBlend) ? std::clamp(voice.spatialBlend, 0.0f, 1.0f) : 0.0f;
    if (!listener.present || blend <= 0.0f) return;
    const glm::vec3 offset = voice.position - listener.position;
    const float distance = glm::length(offset);
    if (!std::isfinite(distance)) {
        left = right = gain * (1.0f - blend);
        return;
    }
    // Inverse-distance fall-off, the way sound spreads in the open.
    const float nearest = std::max(voice.minDistance, 1e-3f);
    const float farthest = std::max(voice.maxDistance, nearest);
    const float fade = nearest / std::clamp(distance, nearest, farthest);
    float side = 0.0f;  // -1 fully left .. 1 fully right
    if (distance > 1e-4f) side = std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f);
    const float level = 1.0f - blend + blend * fade;
    left = gain * level * (1.0f - blend * kFarEarCut * std::max(0.0f, side));
    right = gain * level * (1.0f - blend * kFarEarCut * std::max(0.0f, -side));
}

void AudioMixer::Submit(std::vector<MixVoice> voices, const MixListener& listener) {
    std::vector<Playing> next;
    next.reserve(voices.size());
    std::lock_guard lock(mutex_);
    for (auto& v : voices) {
        if (!v.clip || !v.clip->HasSamples()) continue;  // a clip that only lasts has nothing to hear
        float left = 0.0f, right = 0.0f;
        Levels(v, listener, left, right);
        auto known =
            std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.id == v.id; });
        Playing p;
        if (known != playing_.end() && known->voice.clip == v.clip) {
            p = *known;
        } else {
            // A new voice starts at its level: its first sample is its own, not a glide from silence.
            p.frame = std::max(0.0, v.startSeconds) * v.clip->SampleRate();
            p.left = left;
            p.right = right;
        }
        p.voice = std::move(v);
        p.targetLeft = left;
        p.targetRight = right;
        next.push_back(std::move(p));
    }
    playing_.swap(next);
}

std::size_t AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                  [](const Playing& p) { return !p.finished && !p.voice.paused; }));
}

void AudioMixer::MixVoiceInto(Playing& p, float* out, std::size_t frames) {
    const AudioClip& clip = *p.voice.clip;
    const std::vector<float>& s = clip.Samples();
    const std::size_t count = clip.FrameCount();
    const int channels = clip.Channels();
    const double length = static_cast<double>(count);
    const double step = static_cast<double>(p.voice.pitch) * clip.SampleRate() / kSampleRate;
    if (!std::isfinite(step) || count == 0) {
        p.finished = true;
        return;
    }
    const float glideLeft = (p.targetLeft - p.left) / kGlideFrames;
    const float glideRight = (p.targetRight - p.right) / kGlideFrames;
    for (std::size_t i = 0; i < frames; ++i) {
        // Linear interpolation between the two clip frames around the position;
        // a looping clip reads its first frame after its last, so the wrap is
        // as smooth as the clip itself.
        const double whole = std::floor(p.frame);
        const float t = static_cast<float>(p.frame - whole);
        std::size_t a = static_cast<std::size_t>(whole);
        if (a >= count) a = count - 1;
        std::size_t b = a + 1;
        if (b >= count) b = p.voice.loop ? 0 : count - 1;
        float l = s[a * channels] + (s[b * channels] - s[a * channels]) * t;
        float r = l;
        if (channels == 2) r = s[a * 2 + 1] + (s[b * 2 + 1] - s[a * 2 + 1]) * t;

        if (p.left != p.targetLeft) {
            p.left += glideLeft;
            if ((glideLeft > 0.0f) == (p.left > p.targetLeft)) p.left = p.targetLeft;
        }
        if (p.right != p.targetRight) {
            p.right += glideRight;
            if ((glideRight > 0.0f) == (p.right > p.targetRight)) p.right = p.targetRight;
        }
        out[2 * i] += l * p.left;
        out[2 * i + 1] += r * p.right;

        p.frame += step;
        if (p.frame >= 0.0 && p.frame < length) continue;
        if (!p.voice.loop) {
            p.finished = true;
            return;
        }
        p.frame = std::fmod(p.frame, length);
        if (p.frame < 0.0) p.frame += length;  // played backwards past the start
    }
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Playing& p : playing_)
            if (!p.finished && !p.voice.paused) MixVoiceInto(p, out, frames);
    }
    // Loud moments clip at full scale rather than wrap round.
    for (std::size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixS16(std::int16_t* out, std::size_t frames) {
    scratch_.resize(frames * kChannels);
    Mix(scratch_.data(), frames);
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(scratch_[i] * 32767.0f));
}

}  // namespace engine
