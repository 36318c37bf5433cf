/*
 * Checks how game code asks for sounds by type. AudioPlayer looks a type up in its table and plays
 * the clip either as a one-shot on the effects source or as looping music on a second source,
 * remembering the last music type requested. AudioTrigger makes such a request when it is enabled
 * and can put the earlier music back when it is disabled. AudioSourceVolumeSetter keeps sources at
 * the stored music or sound volume. Results are read from the sources, the device's events and the
 * error log, and the last test runs the same parts from the game's own UI scene.
 */
#include "support/GameFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/blocks/AudioPlayer.h"
#include "game/blocks/AudioSourceVolumeSetter.h"
#include "game/blocks/AudioTrigger.h"
#include "game/flow/GameConstants.h"

#include <memory>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioEventKind;
using engine::AudioSource;
using engine::LogLevel;
using Type = AudioPlayer::AudioType;

// A player with an effects source and a looping music source. MenuSound and
// BossLevelBG share one clip on purpose.
class AudioBlocksTest : public testing_support::GameTest {
protected:
    // The lengths matter. After 0.25 s a click has ended and a boing has not. The two music clips
    // are far longer than any wait in these tests, so a position of 0 means a start or a stop and
    // not a loop that wrapped round.
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("Click", 0.2f);
    std::shared_ptr<AudioClip> boing = std::make_shared<AudioClip>("Boing", 0.5f);
    std::shared_ptr<AudioClip> menu = std::make_shared<AudioClip>("Menu", 60.0f);
    std::shared_ptr<AudioClip> game = std::make_shared<AudioClip>("Game", 90.0f);

    // The None row has no clip but must be there: it is what lets a request for None stop the
    // music instead of being reported as a missing type.
    std::vector<AudioPlayer::AudioData> FullTable() const {
        return {{Type::BtnClick, click}, {Type::Boing, boing},      {Type::MenuSound, menu},
                {Type::BossLevelBG, menu}, {Type::MiniGameBG, game}, {Type::None, nullptr}};
    }

    // Both sources sit on objects of their own, apart from the player's. The table can be filled
    // in after AddComponent because the player does not read it until the first request or the
    // first look at its map. The player has not registered itself when this returns; that takes a
    // frame.
    AudioPlayer* MakePlayer(std::vector<AudioPlayer::AudioData> table, const char* name = "Audio") {
        engine::GameObject* g = world->CreateGameObject(name);
        auto* sfx = world->CreateGameObject("SFX")->AddComponent<AudioSource>();
        auto* bg = world->CreateGameObject("BG")->AddComponent<AudioSource>();
        bg->loop = true;
        auto* p = g->AddComponent<AudioPlayer>();
        p->audiosData = std::move(table);
        p->SFX_audioSource = sfx;
        p->BG_AudioSource = bg;
        return p;
    }

    // Made inactive, so OnEnable runs only when the test activates it.
    AudioTrigger* MakeTrigger(Type type, bool isMusic, bool revert) {
        engine::GameObject* g = world->CreateGameObject("Trigger");
        g->SetActive(false);
        auto* t = g->AddComponent<AudioTrigger>();
        t->audioType = type;
        t->isMusic = isMusic;
        t->revertOnDisable = revert;
        return t;
    }

    AudioDevice& Device() { return AudioDevice::Of(*world); }
    // Counts only Play events from the music source, so one-shots and other sources do not matter.
    // Carrying on with a clip that is already playing adds nothing, which is how the tests tell it
    // from a restart.
    int MusicStarts(const AudioPlayer& p) const {
        int n = 0;
        for (const auto& e : AudioDevice::Of(*world).Events())
            if (e.kind == AudioEventKind::Play && e.source == p.BG_AudioSource) ++n;
        return n;
    }
    // Returns an empty name when the source has no clip, so callers can compare without a null
    // check.
    static std::string ClipName(const AudioSource& s) { return s.Clip() ? s.Clip()->Name() : ""; }
};

TEST_F(AudioBlocksTest, EffectsPlayOnceEachAndOverlapOnTheEffectsSource) {
    AudioPlayer* p = MakePlayer(FullTable());
    p->SFX_audioSource->volume = 0.7f;
    p->PlaySFXAudio(Type::BtnClick);
    p->PlaySFXAudio(Type::Boing);
    p->PlaySFXAudio(Type::BtnClick);
    // Asking for the same type twice gives two overlapping one-shots; the second click does not
    // cut off the first.
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 3);
    EXPECT_EQ(Device().Count(AudioEventKind::OneShot, "Click"), 2);
    EXPECT_EQ(Device().Count(AudioEventKind::OneShot, "Boing"), 1);
    EXPECT_FLOAT_EQ(Device().Events().back().volume, 0.7f);  // the source's own volume
    EXPECT_FALSE(p->BG_AudioSource->IsPlaying());
    Frames(15);  // 0.25 s: the clicks are over, the bounce is not
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 1);
}

TEST_F(AudioBlocksTest, MusicRequestsRestartOnlyWhenTheClipChangesOrHasStopped) {
    // Wait lets the music move away from 0, so that carrying on and starting again can be told
    // apart. StopSource stops the source behind the player's back, leaving the remembered type as
    // it was.
    enum class Op { Request, StopSource, Wait };
    struct Step {
        Op op;
        Type type = Type::BtnClick;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int starts;
        bool playing;
        Type current;
        const char* clip;
        bool fromTheStart;
    };
    // A request is compared by clip and not by type. MenuSound starts "Menu"; BossLevelBG then
    // finds the same clip still playing, so the count stays at 1 although the remembered type
    // changes. None stops the source but leaves "Menu" loaded on it, so the clip name is still
    // there and the position is 0. Asking for MenuSound after that finds the right clip but a
    // silent source, and starts it a second time.
    const Case cases[] = {
        {"the playing type again carries on",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::Request, Type::MenuSound}},
         1, true, Type::MenuSound, "Menu", false},
        {"another type with the same clip carries on but is remembered",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::Request, Type::BossLevelBG}},
         1, true, Type::BossLevelBG, "Menu", false},
        {"the current type after a stop starts again",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::StopSource}, {Op::Request, Type::MenuSound}},
         2, true, Type::MenuSound, "Menu", true},
        {"None stops the music and becomes current",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::Request, Type::None}},
         1, false, Type::None, "Menu", true},
        {"the previous type after None starts from the beginning",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::Request, Type::None}, {Op::Wait},
          {Op::Request, Type::MenuSound}},
         2, true, Type::MenuSound, "Menu", true},
        {"another clip replaces the music",
         {{Op::Request, Type::MenuSound}, {Op::Wait}, {Op::Request, Type::MiniGameBG}},
         2, true, Type::MiniGameBG, "Game", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();  // the old world goes first, so the new one is current
        world = std::make_unique<engine::World>();
        AudioPlayer* p = MakePlayer(FullTable());
        for (const auto& s : c.steps) {
            if (s.op == Op::Request) p->PlayBGAudio(s.type);
            else if (s.op == Op::StopSource) p->BG_AudioSource->Stop();
            else Frames(30);
        }
        EXPECT_EQ(MusicStarts(*p), c.starts);
        EXPECT_EQ(p->BG_AudioSource->IsPlaying(), c.playing);
        EXPECT_EQ(p->CrrBGAudioType(), c.current);
        EXPECT_EQ(ClipName(*p->BG_AudioSource), c.clip);
        // Comparing exactly with 0 works because every row ends with a request and no frame runs
        // after it: a start or stop leaves exactly 0, and music that carried on has moved.
        EXPECT_EQ(p->BG_AudioSource->Time() == 0.0f, c.fromTheStart);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(AudioBlocksTest, TypeWithoutARowIsAnErrorAndChangesNothingButTheRememberedMusic) {
    AudioPlayer* p = MakePlayer({{Type::BtnClick, click}, {Type::MenuSound, menu}});
    p->PlayBGAudio(Type::MenuSound);
    Frames(10);

    p->PlaySFXAudio(Type::Boing);
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The sound table has no row for Boing."));

    // Without a None row, even "stop the music" leaves it playing.
    p->PlayBGAudio(Type::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The sound table has no row for None."));
    // The type is remembered even though its row was not found, so it can differ from what is
    // being heard.
    EXPECT_EQ(p->CrrBGAudioType(), Type::None);
    EXPECT_TRUE(p->BG_AudioSource->IsPlaying());
    // A position above 0 shows the music was neither stopped nor started again.
    EXPECT_GT(p->BG_AudioSource->Time(), 0.0f);
}

TEST_F(AudioBlocksTest, RepeatedTypeStopsTheTableAtItAndTheFirstRequestDoesNothing) {
    auto click2 = std::make_shared<AudioClip>("Click2", 0.2f);
    AudioPlayer* p = MakePlayer(
        {{Type::BtnClick, click}, {Type::MenuSound, menu}, {Type::BtnClick, click2}, {Type::None, nullptr}});

    // The first request builds the map, meets the second BtnClick row, logs the error and plays
    // nothing, although the type already has an entry.
    p->PlaySFXAudio(Type::BtnClick);
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "The sound table lists BtnClick more than once."), 1);

    // The map stands as built: the rows before the repeat, and no later one.
    EXPECT_EQ(p->AudioKeyValueMap().size(), 2u);
    p->PlaySFXAudio(Type::BtnClick);
    // "Click" comes from the first row. The repeated row did not replace it with "Click2".
    EXPECT_EQ(Device().Count(AudioEventKind::OneShot, "Click"), 1);
    // The None row stands after the repeat and was never read, so this type counts as missing.
    p->PlayBGAudio(Type::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no row for None"));
    // Still one error after three requests: the map is not empty, so it is not built again.
    EXPECT_EQ(log.Count(LogLevel::Error, "more than once"), 1);
}

TEST_F(AudioBlocksTest, TableIsReadOnceUnlessItWasEmpty) {
    AudioPlayer* p = MakePlayer({});
    // Looking at the map builds it as well. An empty table leaves it empty, so the next use tries
    // again.
    EXPECT_TRUE(p->AudioKeyValueMap().empty());
    p->audiosData.push_back({Type::BtnClick, click});
    p->PlaySFXAudio(Type::BtnClick);  // an empty map is built again
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 1);

    p->audiosData.push_back({Type::Boing, boing});
    p->PlaySFXAudio(Type::Boing);  // a map with an entry is kept
    EXPECT_EQ(p->SFX_audioSource->OneShotCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no row for Boing"));
}

TEST_F(AudioBlocksTest, InstanceIsTheRegisteredPlayerOrTheFirstOneFound) {
    // With no player in the world the result is an empty reference.
    EXPECT_FALSE(AudioPlayer::Instance());

    AudioPlayer* first = MakePlayer(FullTable(), "First");
    AudioPlayer* second = MakePlayer(FullTable(), "Second");
    EXPECT_EQ(AudioPlayer::Instance(), first);  // neither has started: found in the scene

    engine::Object::Destroy(first->gameObject());
    // The first player goes before it ever started. The second runs its first frame here, so from
    // now on it is found by registration and not by search.
    Frames(1);  // the second starts and registers itself
    EXPECT_EQ(AudioPlayer::Instance(), second);

    AudioPlayer* third = MakePlayer(FullTable(), "Third");
    // The third player exists but has not had a frame yet, so the registered one still wins.
    EXPECT_EQ(AudioPlayer::Instance(), second);
    Frames(1);
    EXPECT_EQ(AudioPlayer::Instance(), third);  // the latest to start replaces the registration

    engine::Object::Destroy(third->gameObject());
    Frames(1);
    // The second player does not start again. Once the registered player is gone, Instance falls
    // back to searching the scene and finds it there.
    EXPECT_EQ(AudioPlayer::Instance(), second);
}

TEST_F(AudioBlocksTest, TriggerWithoutAPlayerReportsAnError) {
    // Activating the object is what sends the request. With no player to take it, the trigger logs
    // an error that names the type it wanted.
    MakeTrigger(Type::BtnClick, false, false)->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No AudioPlayer in the loaded scenes to play BtnClick."));
}

TEST_F(AudioBlocksTest, EnabledTriggerRequestsItsTypeAsAnEffectOrAsMusic) {
    AudioPlayer* p = MakePlayer(FullTable());
    AudioTrigger* effect = MakeTrigger(Type::Boing, false, true);  // revert means nothing for effects
    AudioTrigger* music = MakeTrigger(Type::MenuSound, true, false);
    effect->gameObject()->SetActive(true);
    music->gameObject()->SetActive(true);
    EXPECT_EQ(Device().Count(AudioEventKind::OneShot, "Boing"), 1);
    EXPECT_EQ(ClipName(*p->BG_AudioSource), "Menu");
    EXPECT_TRUE(p->BG_AudioSource->IsPlaying());

    // Neither trigger reverts: the effect trigger is not for music, and the music trigger has
    // reverting switched off. Disabling them therefore makes no new request.
    effect->gameObject()->SetActive(false);
    music->gameObject()->SetActive(false);
    EXPECT_EQ(Device().Count(AudioEventKind::OneShot), 1);
    EXPECT_TRUE(p->BG_AudioSource->IsPlaying());  // a trigger that does not revert leaves the music
    EXPECT_EQ(p->CrrBGAudioType(), Type::MenuSound);
}

TEST_F(AudioBlocksTest, RevertingTriggerPutsTheEarlierMusicBack) {
    struct Case {
        const char* name;
        bool musicBefore;
        Type before;
        Type trigger;
        int startsWhileEnabled;
        int startsAfterDisable;
        const char* clipAfter;
        Type currentAfter;
    };
    // Traced for the first row: Game starts (1), the trigger starts Menu (2), and disabling it
    // starts Game again (3). In the second row both types share the Menu clip, so the one start
    // covers all three requests and only the remembered type changes back.
    const Case cases[] = {
        {"another clip comes back from the start", true, Type::MiniGameBG, Type::MenuSound, 2, 3, "Game",
         Type::MiniGameBG},
        {"the same clip still playing is not restarted", true, Type::BossLevelBG, Type::MenuSound, 1, 1, "Menu",
         Type::BossLevelBG},
        // Nothing was requested yet: the remembered type is the enumeration's zero, played as music.
        {"before any music the click becomes the music", false, Type::BtnClick, Type::MenuSound, 1, 2, "Click",
         Type::BtnClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();  // the old world goes first, so the new one is current
        world = std::make_unique<engine::World>();
        AudioPlayer* p = MakePlayer(FullTable());
        if (c.musicBefore) p->PlayBGAudio(c.before);
        AudioTrigger* t = MakeTrigger(c.trigger, true, true);
        t->gameObject()->SetActive(true);
        // The trigger must save the current type before it makes its own request, or it would
        // later go back to itself.
        EXPECT_EQ(t->lastAudioType, c.before);
        EXPECT_EQ(p->CrrBGAudioType(), c.trigger);
        EXPECT_EQ(MusicStarts(*p), c.startsWhileEnabled);
        Frames(5);
        t->gameObject()->SetActive(false);
        EXPECT_EQ(MusicStarts(*p), c.startsAfterDisable);
        EXPECT_EQ(ClipName(*p->BG_AudioSource), c.clipAfter);
        EXPECT_EQ(p->CrrBGAudioType(), c.currentAfter);
        EXPECT_TRUE(p->BG_AudioSource->IsPlaying());
    }
}

TEST_F(AudioBlocksTest, RevertingTriggerOutlivingItsPlayerInAnUnloadStaysQuiet) {
    AudioPlayer* p = MakePlayer(FullTable());
    AudioTrigger* t = MakeTrigger(Type::MenuSound, true, true);
    t->gameObject()->SetActive(true);
    // The player goes first, so the trigger still wants to revert when it is destroyed but finds
    // no player. Unlike enabling without a player, this must not log an error.
    world->DestroyImmediate(p->gameObject());  // an unload frees the scene's roots one by one
    world->DestroyImmediate(t->gameObject());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioBlocksTest, TriggerCallsBoundByNameRequestWithoutRemembering) {
    AudioPlayer* p = MakePlayer(FullTable());
    p->PlayBGAudio(Type::MiniGameBG);
    // The trigger stays inactive, so its OnEnable never runs and lastAudioType keeps its initial
    // value, BtnClick. The false for isMusic does not matter either: each bound method chooses the
    // source itself.
    AudioTrigger* t = MakeTrigger(Type::MenuSound, false, true);
    engine::BindableEvent<> onClick;
    // The methods are found by these strings, so renaming one without changing the string makes
    // the call fail to bind.
    ASSERT_TRUE(onClick.AddPersistentCall(t, "Listener_PlayBGAudio"));
    ASSERT_TRUE(onClick.AddPersistentCall(t, "Listener_PlaySFXAudio"));
    onClick.Invoke();
    EXPECT_EQ(ClipName(*p->BG_AudioSource), "Menu");
    EXPECT_EQ(p->CrrBGAudioType(), Type::MenuSound);
    EXPECT_EQ(t->lastAudioType, Type::BtnClick);
    // The calls run in the order they were added, so the one-shot comes last. Both use the
    // trigger's type, which is why the music clip is also heard once as an effect.
    EXPECT_EQ(Device().Events().back().kind, AudioEventKind::OneShot);
    EXPECT_EQ(Device().Events().back().clip, "Menu");
}

TEST_F(AudioBlocksTest, VolumeSetterFollowsItsSettingWhileEnabled) {
    for (bool isMusic : {true, false}) {
        SCOPED_TRACE(isMusic ? "music" : "sound");
        world.reset();  // the old world goes first, so the new one is current
        world = std::make_unique<engine::World>();
        // The stored settings are static and do not go away with the world, so values from the
        // previous pass are cleared by hand.
        engine::PlayerPrefs::DeleteAll();
        // Picking the functions here lets one body test both settings. The other setting always
        // gets a different value, so a setter that follows the wrong one is noticed.
        auto setMine = isMusic ? &GameConstants::SetMusicVolume : &GameConstants::SetSoundVolume;
        auto setOther = isMusic ? &GameConstants::SetSoundVolume : &GameConstants::SetMusicVolume;
        setMine(0.4f);
        setOther(0.9f);

        engine::GameObject* g = world->CreateGameObject("Speaker");
        // Kept inactive until isMusic is set, because enabling the setter applies the stored
        // volume at once.
        g->SetActive(false);
        auto* a = g->AddComponent<AudioSource>();
        auto* setter = g->AddComponent<AudioSourceVolumeSetter>();
        setter->isMusic = isMusic;
        g->SetActive(true);
        EXPECT_FLOAT_EQ(a->Volume(), 0.4f);
        // The list was left empty, so the setter filled it with the source on its own object.
        ASSERT_EQ(setter->audioSources.size(), 1u);

        // The list collected on the first update is kept: a later source is not followed.
        auto* b = g->AddComponent<AudioSource>();
        setMine(0.2f);
        // Called after setMine, so a setter that reacted to the wrong setting would end at 0.8 and
        // not at 0.2.
        setOther(0.8f);
        EXPECT_FLOAT_EQ(a->Volume(), 0.2f);
        EXPECT_FLOAT_EQ(b->Volume(), 1.0f);

        setter->SetEnabled(false);
        // A disabled setter misses this change. Enabling it reads the stored value again, which
        // brings the source to 0.6.
        setMine(0.6f);
        EXPECT_FLOAT_EQ(a->Volume(), 0.2f);
        setter->SetEnabled(true);
        EXPECT_FLOAT_EQ(a->Volume(), 0.6f);
    }
}

TEST_F(AudioBlocksTest, EveryEnabledMusicSetterChangesAtOnce) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* g = world->CreateGameObject("Music" + std::to_string(i));
        sources.push_back(g->AddComponent<AudioSource>());
        engine::GameObject* s = world->CreateGameObject("Setter");
        s->SetActive(false);
        auto* setter = s->AddComponent<AudioSourceVolumeSetter>();
        setter->isMusic = true;
        // The source is on another object, so it is listed by hand. A list that already has an
        // entry is used as it is.
        setter->audioSources = {sources.back()};
        // The third setter is switched off before its object becomes active, so it never applies a
        // volume and its source stays at the default of 1.0.
        setter->SetEnabled(i != 2);
        s->SetActive(true);
    }
    GameConstants::SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sources[2]->Volume(), 1.0f);
}

TEST_F(AudioBlocksTest, UiSceneStartsTheMenuMusicAtTheStoredVolume) {
    // Stored before the scene loads, because the music starts during the load or the first frames
    // and its very first event must already carry this volume.
    GameConstants::SetMusicVolume(0.3f);
    GameConstants::SetSoundVolume(0.8f);
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
    Frames(2);

    engine::Ref<AudioPlayer> player = AudioPlayer::Instance();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->CrrBGAudioType(), Type::MenuSound);
    // Points at the first Play event of the music source inside the device's own list. It is read
    // before the request for None below, since a new event may move the list's contents.
    const engine::AudioEvent* start = nullptr;
    for (const auto& e : Device().Events())
        if (e.kind == AudioEventKind::Play && e.source == player->BG_AudioSource) {
            start = &e;
            break;
        }
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->clip, "MenuMusic");
    EXPECT_FLOAT_EQ(start->volume, 0.3f);  // the stored volume from the first moment, never the default
    EXPECT_TRUE(start->loop);
    EXPECT_FLOAT_EQ(player->SFX_audioSource->Volume(), 0.8f);

    // Every type has a row, None among them, so play scenes can silence the menu music.
    EXPECT_EQ(player->AudioKeyValueMap().size(), 11u);
    player->PlayBGAudio(Type::None);
    EXPECT_FALSE(player->BG_AudioSource->IsPlaying());
    // Both table errors, a missing row and a repeated one, contain the words "sound table", so a
    // count of 0 rules out either.
    EXPECT_EQ(log.Count(LogLevel::Error, "sound table"), 0);
}
