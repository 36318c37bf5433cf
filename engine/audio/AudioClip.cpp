/*
 * Builds clips from a bare length or from an Ogg Vorbis file decoded whole into memory as floats.
 * Load checks a catalogue entry and picks the route; Decode tests the file step by step and makes
 * the clip only once its bounds hold. A failure returns null with the reason in error, so no
 * half-filled clip gets out.
 */
#include "engine/audio/AudioClip.h"

#include "engine/scene/AssetCatalogue.h"

// The decoder is compiled into the system's stb library; only its declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : length(lengthSeconds) { SetName(std::move(name)); }

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    SetName(std::move(name));
    // Without a positive channel count and rate the length stays 0, which also avoids a division
    // by zero. 88200 interleaved stereo samples at 44100 Hz are 44100 frames, so 1 second.
    if (channels_ > 0 && sampleRate_ > 0)
        length = static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, const std::filesystem::path& file,
                                             std::string& error) {
    const std::string shown = file.string();
    std::error_code ec;
    // The size is asked for before reading, so an oversized file is refused without being loaded;
    // the error code overload reports failure without throwing.
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        error = "the sound file " + shown + " cannot be read";
        return nullptr;
    }
    if (bytes > kMaxFileBytes) {
        error = "the sound file " + shown + " is over " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep this line from parsing as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "the sound file " + shown + " cannot be read";
        return nullptr;
    }

    int channels = 0, rate = 0;
    short* decoded = nullptr;
    // Empty data skips the decoder and counts as a failed decode. Otherwise the result is the
    // number of samples per channel, negative on failure.
    const int frames = data.empty() ? -1
                                    : stb_vorbis_decode_memory(data.data(), static_cast<int>(data.size()), &channels,
                                                               &rate, &decoded);
    // The decoder allocates its output with malloc, so it must go back through free; this local
    // owner does so on each return below, success included.
    struct Free {
        short* p;
        ~Free() { std::free(p); }
    } owner{decoded};
    if (frames < 0 || !decoded) {
        error = "the sound file " + shown + " does not decode as Ogg Vorbis";
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        error = "the sound file " + shown + " has " + std::to_string(channels) + " channels; clips are mono or stereo";
        return nullptr;
    }
    if (rate < 8000 || rate > 192000) {
        error = "the sound file " + shown + " plays at " + std::to_string(rate) + " Hz, outside 8000..192000";
        return nullptr;
    }
    if (frames == 0) {
        error = "the sound file " + shown + " holds no sound";
        return nullptr;
    }
    // The rate check above rules out a zero divisor. 28800000 frames at 48000 Hz are exactly 600 s
    // and still pass.
    if (static_cast<double>(frames) / rate > kMaxSeconds) {
        error = "the sound file " + shown + " is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::vector<float> samples(count);
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(decoded[i]) / 32768.0f;
    auto clip = std::make_shared<AudioClip>(name, std::move(samples), channels, rate);
    clip->file_ = shown;
    return clip;
}

std::shared_ptr<Asset> AudioClip::Load(const std::string& name, const Json& data, std::string& error) {
    if (!data.is_object()) {
        error = "expected {\"length\": seconds} or {\"file\": path}, got " + JsonKindName(data);
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "length" && it.key() != "file") {
            // Refusing unknown members makes a misspelt one show up at load.
            error = "unknown member \"" + it.key() + "\"";
            return nullptr;
        }
    auto file = data.find("file");
    auto length = data.find("length");
    if (file != data.end()) {
        // Two lengths could disagree; the file's own is the one heard.
        if (length != data.end()) {
            error = "a clip with a \"file\" takes its length from it; drop the \"length\"";
            return nullptr;
        }
        if (!file->is_string() || file->get_ref<const std::string&>().empty()) {
            error = "\"file\": expected a path under the content folder, got " + JsonKindName(*file);
            return nullptr;
        }
        const std::filesystem::path relative = file->get<std::string>();
        bool climbs = false;
        // Parts are compared whole, so "a/../b.ogg" is refused although it stays inside the
        // folder, while "a..b.ogg" passes.
        for (const auto& part : relative) climbs = climbs || part == "..";
        if (relative.is_absolute() || climbs) {
            error = "\"file\": " + relative.string() + " must be a path under the content folder";
            return nullptr;
        }
        return Decode(name, AssetCatalogue::Opening() / relative, error);
    }
    if (length == data.end()) {
        error = "needs a \"length\" in seconds or a sound \"file\"";
        return nullptr;
    }
    float seconds = 0.0f;
    if (!ReadJsonNumber(*length, seconds, error)) {
        error = "\"length\": " + error;
        return nullptr;
    }
    // A clip of no length would end the moment it starts; that is a content slip.
    if (!(seconds > 0.0f)) {
        // The negated test also catches NaN, which compares false with everything.
        error = "\"length\" must be more than 0 seconds";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, seconds);
}

}  // namespace engine
