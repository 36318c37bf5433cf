/*
 * Opens content folders whose assets/audio.json names sound files, and checks the clips that come
 * out or the error that stops the load. Each test first lays out contentDir, by writing small
 * entries or copying shipped files, then calls Open on the world's assets. Good clips are fetched
 * by name with Find and asked for their samples; bad entries must make Open itself throw a
 * ContentError.
 */
#include "support/WorldFixture.h"

#include "engine/audio/AudioClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/ContentError.h"

#include <filesystem>
#include <string>

using namespace engine;

class AudioClipFileTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterAudioClasses();
    }
    static std::filesystem::path Shipped() { return std::filesystem::path(LANTERN_CONTENT_DIR); }
};

TEST_F(AudioClipFileTest, ClipFileIsDecodedAndGivesTheLength) {
    WriteContent({{"assets/audio.json", R"({"clips": {"Click": {"file": "audio/click.ogg"}}})"}});
    std::filesystem::create_directories(contentDir / "audio");
    // The sound has to be in place before Open, because a file that cannot be read already fails
    // there and not at Find.
    std::filesystem::copy_file(Shipped() / "audio" / "click.ogg", contentDir / "audio" / "click.ogg");
    world->Assets().Open(contentDir);
    auto clip = world->Assets().Find<AudioClip>("Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_EQ(clip->FrameCount(), 7200u);
    // The entry gives no length, so it comes from the decoded sound: 7200 frames / 48000 per
    // second = 0.15 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.15f);
    EXPECT_NE(clip->File().find("click.ogg"), std::string::npos);
}

TEST_F(AudioClipFileTest, ClipThatDoesNotDecodeIsAContentErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* entry;
        const char* fileText;  // written as audio/bad.ogg when not null
        const char* message;
    };
    // The text of the "two lengths" row is no Ogg sound either, yet the message expected is the
    // one about the length, so that conflict has to be reported ahead of the decoding. The "a
    // folder" row writes bad.ogg just so that the folder audio exists.
    const Case cases[] = {
        {"not a sound at all", R"({"file": "audio/bad.ogg"})", "this is not a sound",
         "audio/bad.ogg does not decode as Ogg Vorbis"},
        {"an empty file", R"({"file": "audio/bad.ogg"})", "", "audio/bad.ogg does not decode as Ogg Vorbis"},
        {"an Ogg page header and nothing after", R"({"file": "audio/bad.ogg"})", "OggS\x00\x02",
         "audio/bad.ogg does not decode as Ogg Vorbis"},
        {"a missing file", R"({"file": "audio/none.ogg"})", nullptr, "audio/none.ogg cannot be read"},
        {"a folder", R"({"file": "audio"})", "", "cannot be read"},
        {"not a path", R"({"file": 3})", nullptr,
         "\"file\": expected a path under the content folder, got a whole number"},
        {"an empty path", R"({"file": ""})", nullptr, "\"file\": expected a path"},
        {"outside the content folder", R"({"file": "/etc/passwd"})", nullptr,
         "must be a path under the content folder"},
        {"climbing out of it", R"({"file": "audio/../../x.ogg"})", nullptr, "must be a path under the content folder"},
        {"two lengths", R"({"file": "audio/bad.ogg", "length": 1})", "x", "takes its length from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<World>();
        WriteContent({{"assets/audio.json", std::string(R"({"clips": {"Bad": )") + c.entry + "}}"}});
        // Clears the bad.ogg of the case before, so a row with null text finds no sound file at
        // all.
        std::filesystem::remove_all(contentDir / "audio");
        if (c.fileText) WriteContent({{"audio/bad.ogg", c.fileText}});
        try {
            world->Assets().Open(contentDir);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message must lead back to the catalogue and the entry as well as give the
            // reason.
            EXPECT_NE(what.find("audio.json: clips \"Bad\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// Every clip the game ships is heard: none is left a bare length.
TEST_F(AudioClipFileTest, ShippedGameClipsAllHoldSound) {
    WriteContent({});
    std::filesystem::create_directories(contentDir / "assets");
    std::filesystem::copy_file(Shipped() / "assets" / "audio.json", contentDir / "assets" / "audio.json");
    // Without the recursive option this copies the files directly inside audio, so a clip kept in
    // a subfolder would not come along.
    std::filesystem::copy(Shipped() / "audio", contentDir / "audio");
    world->Assets().Open(contentDir);
    // The names are listed by hand: a clip added to the catalogue is checked here once its name is
    // added too.
    for (const char* name : {"ButtonClick", "Boing", "Slurp", "ThrowBomb", "Explosion", "ChickenThrow", "MagicPoof",
                             "Caught", "MenuMusic", "MiniGameMusic", "BossLevelMusic"}) {
        SCOPED_TRACE(name);
        auto clip = world->Assets().Find<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        // A length alone proves no sound, since a clip can also be built from a bare length.
        EXPECT_TRUE(clip->HasSamples());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.1f);
    }
}
