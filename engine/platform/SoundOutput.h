#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

// The speakers: an SDL2 audio device at 48 kHz stereo whose thread pulls
// mixed frames from a world's mixer. Headless runs open none; where no device
// can be opened the game plays on silently after one warning.
class SoundOutput {
public:
    struct Options {
        // SDL's audio driver by name ("dummy" for runs with no speakers);
        // empty takes SDL's own choice (its SDL_AUDIODRIVER, then the first that works).
        std::string driver;
        int bufferFrames = 1024;  // frames per pull: about 21 ms at 48 kHz
    };

    // Opens the device; null after one warning line saying why when it cannot.
    static std::unique_ptr<SoundOutput> Open(std::shared_ptr<AudioMixer> mixer, const Options& options);
    static std::unique_ptr<SoundOutput> Open(std::shared_ptr<AudioMixer> mixer) { return Open(std::move(mixer), {}); }
    ~SoundOutput();

    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // The driver SDL opened the device on ("pulseaudio", "dummy", ...).
    const std::string& Driver() const { return driver_; }

private:
    SoundOutput() = default;
    static void Pull(void* self, unsigned char* stream, int bytes);

    std::shared_ptr<AudioMixer> mixer_;
    unsigned int device_ = 0;
    std::string driver_;
};

}  // namespace engine
