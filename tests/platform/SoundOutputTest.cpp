/*
 * Opens the sound output on SDL's dummy driver, which needs no sound hardware, and checks that a
 * failed Open gives null and one warning instead of stopping the program.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SoundOutput.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

// No test here waits for the device to pull: only opening and closing are checked.
TEST(SoundOutputTest, OpensOnSdlsDummyDriverAndClosesAgain) {
    LogCapture log;
    auto mixer = std::make_shared<AudioMixer>();
    {
        // The inner scope ends the first output's life before the second is opened.
        SoundOutput::Options options;
        options.driver = "dummy";
        auto out = SoundOutput::Open(mixer, options);
        ASSERT_NE(out, nullptr) << "no dummy audio";
        EXPECT_EQ(out->Driver(), "dummy");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    // Opens again after closing: nothing of the first is left behind.
    SoundOutput::Options options;
    options.driver = "dummy";
    EXPECT_NE(SoundOutput::Open(mixer, options), nullptr);
}

TEST(SoundOutputTest, WithoutADevicePlayGoesOnAfterOneWarning) {
    struct Case {
        const char* name;
        const char* driver;
        bool mixer;
        const char* why;
    };
    const Case cases[] = {
        {"a driver this machine lacks", "no-such-driver", true, "audio driver \"no-such-driver\""},
        {"nothing to play", "dummy", false, "no mixer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SoundOutput::Options options;
        options.driver = c.driver;
        // The second case names a working driver, so only the missing mixer can make Open fail.
        auto out = SoundOutput::Open(c.mixer ? std::make_shared<AudioMixer>() : nullptr, options);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1);
        // The three counts are of the same single warning: it gives the reason and says that play
        // goes on silently.
        EXPECT_EQ(log.Count(LogLevel::Warning, c.why), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "plays on silently"), 1);
    }
}
