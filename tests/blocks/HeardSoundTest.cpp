/*
 * Mixes half a second of the menu scene's music and compares its loudness with that of the clip's
 * own samples. The ratio of the two has to match the stored music volume, and the output has to
 * fall silent once the setting is 0.
 */
#include "support/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"

#include <cmath>
#include <vector>

using engine::AudioMixer;

namespace {
// Root mean square of count samples taken stride apart, so that one channel of interleaved output
// can be measured alone. The count must be above 0, since it divides the sum.
double Rms(const float* samples, std::size_t count, std::size_t stride) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += samples[i * stride] * samples[i * stride];
    return std::sqrt(sum / static_cast<double>(count));
}
}  // namespace

class HeardSoundTest : public testing_support::GameTest {};

// The shipped menu scene through the mixer: the music heard is the clip at
// the stored music volume, and a change of the setting is heard.
TEST_F(HeardSoundTest, MenuMusicIsHeardAtTheStoredMusicVolume) {
    GameConstants::SetMusicVolume(0.3f);
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
    Frames(2);
    engine::Ref<AudioPlayer> player = AudioPlayer::Instance();
    ASSERT_TRUE(player);
    const auto& clip = player->BG_AudioSource->Clip();
    ASSERT_TRUE(clip && clip->HasSamples());

    AudioMixer& mixer = *engine::AudioDevice::Of(*world).Mixer();
    const std::size_t frames = AudioMixer::kSampleRate / 2;  // half a second
    std::vector<float> out(frames * 2);
    mixer.Mix(out.data(), frames);
    // The clip may have a different sample rate from the mixer, so its half second is counted at
    // its own rate and both measures cover the same stretch of music.
    const std::size_t clipFrames = static_cast<std::size_t>(clip->SampleRate() / 2);
    const double heard = Rms(out.data(), frames, 2);
    const double own = Rms(clip->Samples().data(), clipFrames, 1);
    // A nearly silent clip would make the ratio below meaningless.
    ASSERT_GT(own, 0.01);
    EXPECT_NEAR(heard / own, 0.3, 0.01);

    GameConstants::SetMusicVolume(0.0f);
    Frames(1);
    mixer.Mix(out.data(), frames);
    // The first kGlideFrames, two floats each, are skipped because the old level may still be
    // fading there; after them the output must be exactly 0.
    EXPECT_EQ(Rms(out.data() + 2 * AudioMixer::kGlideFrames, frames - AudioMixer::kGlideFrames, 2), 0.0);
}
