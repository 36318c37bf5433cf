#include "engine/platform/SoundOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine {

void SoundOutput::Pull(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::kChannels);
    out->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

std::unique_ptr<SoundOutput> SoundOutput::Open(std::shared_ptr<AudioMixer> mixer, const Options& options) {
    auto fail = [](const std::string& why) {
        Log::Warning("No sound: " + why + "; the game plays on silently.");
        return std::unique_ptr<SoundOutput>();
    };
    if (!mixer) return fail("no mixer to play");
    // A driver asked for by name wins over SDL's environment for this opening only.
    if (!options.driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (init != 0) {
        std::string why = std::string("SDL audio");
        if (!options.driver.empty()) why += " driver \"" + options.driver + "\"";
        return fail(why + ": " + SDL_GetError());
    }
    // The subsystem is closed again by the output's destructor, or below when the device fails.
    std::unique_ptr<SoundOutput> out(new SoundOutput());
    out->mixer_ = std::move(mixer);
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples =
        static_cast<Uint16>(options.bufferFrames > 0 && options.bufferFrames <= 8192 ? options.bufferFrames : 1024);
    want.callback = &SoundOutput::Pull;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always makes 48 kHz float.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        std::string why = std::string("no audio device: ") + SDL_GetError();
        out->mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) out->driver_ = name;
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SoundOutput::~SoundOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace engine
