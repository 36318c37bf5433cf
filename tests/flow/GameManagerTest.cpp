/*
 * Tests the hub object of a play scene: it silences the home music as it is created, lets the
 * first objective start its own, can be found through a static accessor, and hands out the HUD
 * menu. The music plays from an object that survives scene loads, so what one scene does to it is
 * visible after the next load. Small components defined here act while their objects wake, which
 * makes the order of start-up steps observable.
 */
#include "support/PlayFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/blocks/AudioPlayer.h"
#include "game/play/GameManager.h"

#include <memory>
#include <string>

using engine::LogLevel;
using MenuSystem::MenuType;

class GameManagerTest : public testing_support::PlayTest {
protected:
    // The home scene's music, on a player that outlives scene loads.
    engine::AudioSource* PlayHomeMusic() {
        engine::GameObject* g = world->CreateGameObject("Audio");
        auto* bg = world->CreateGameObject("BG")->AddComponent<engine::AudioSource>();
        // The source is a child of the player's object, so marking that parent as persistent
        // carries both across a scene load.
        bg->transform()->SetParent(g->transform(), false);
        world->DontDestroyOnLoad(g);
        bg->loop = true;
        auto* player = g->AddComponent<AudioPlayer>();
        player->audiosData = {{AudioPlayer::AudioType::MenuSound, menu},
                              {AudioPlayer::AudioType::MiniGameBG, miniGame},
                              {AudioPlayer::AudioType::None, nullptr}};
        // Effects and background share one source here; the tests look at the background music
        // alone.
        player->SFX_audioSource = bg;
        player->BG_AudioSource = bg;
        // Comes after the clip table and the sources are filled in, since it needs both to find
        // and play the clip.
        player->PlayBGAudio(AudioPlayer::AudioType::MenuSound);
        // Without this check, a later "not playing" could pass simply because the music had never
        // started.
        EXPECT_TRUE(bg->IsPlaying());
        return bg;
    }

    std::shared_ptr<engine::AudioClip> menu = std::make_shared<engine::AudioClip>("Menu", 60.0f);
    std::shared_ptr<engine::AudioClip> miniGame = std::make_shared<engine::AudioClip>("MiniGame", 60.0f);
};

// Starts the mini-game's music when its object wakes, as a mini-game's
// objective does when it starts.
class MiniGameMusic : public engine::Component {
    ENGINE_COMPONENT(MiniGameMusic, engine::Component)

protected:
    void OnEnable() override {
        // The player may be absent, in which case the component does nothing.
        if (auto audio = AudioPlayer::Instance()) audio->PlayBGAudio(AudioPlayer::AudioType::MiniGameBG);
    }
};

TEST_F(GameManagerTest, MusicThatTheFirstObjectiveStartsKeepsPlaying) {
    // The scene text names the component by its type, so the class has to be registered before the
    // scene is loaded.
    engine::ClassRegistry::Register<MiniGameMusic>();
    // Tune sits below an inactive parent, so its music component cannot wake just because the
    // scene is loaded; it takes the objective starting to do that. The hub must silence the home
    // music before that moment, or it would stop the objective's music instead.
    WriteContent({{"build.json", R"({"scenes": ["Empty", "Tune"]})"},
                  {"scenes/Tune.json", R"({"objects": [)" + testing_support::kScreenRegistryObjects + R"(,
                      {"id": "holder", "name": "Holder", "active": false},
                      {"id": "o1", "name": "Tune", "parent": "holder", "components": [
                          {"type": "Objective", "fields": {"title": "Tune"}}, {"type": "MiniGameMusic"}]},
                      {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager",
                          "fields": {"objectives": [{"ref": "o1", "component": "Objective"}]}}]},
                      {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager",
                          "fields": {"objectivesManager": {"ref": "objectives"}}}]}]})"}});
    OpenContent();
    engine::AudioSource* music = PlayHomeMusic();
    world->Scenes().LoadNow("Tune", engine::LoadSceneMode::Single);
    ASSERT_NE(Hub(), nullptr);
    ASSERT_NE(world->FindFirstObjectOfType<MiniGameMusic>(), nullptr) << "the objective started";
    EXPECT_TRUE(music->IsPlaying()) << "the home music went before the objective's began";
    EXPECT_EQ(music->Clip(), miniGame);
    EXPECT_EQ(AudioPlayer::Instance()->CrrBGAudioType(), AudioPlayer::AudioType::MiniGameBG);
}

TEST_F(GameManagerTest, CreatingTheHubSilencesTheMusicWhateverHappensToTheObjectives) {
    struct Case {
        const char* scene;
        const char* error;  // empty: none expected
    } cases[] = {
        {"Play", ""},
        {"NoObjectives", "objectivesManager is not set"},
        {"NoRegistry", "no MenuManager in the scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        log.Clear();
        // Each case gets a fresh player that is already playing, so the silence afterwards is the
        // work of that case's hub.
        engine::AudioSource* music = PlayHomeMusic();
        Load(c.scene);
        ASSERT_NE(Hub(), nullptr);
        EXPECT_FALSE(music->IsPlaying()) << "the home music must stop even when the objectives cannot start";
        EXPECT_EQ(AudioPlayer::Instance()->CrrBGAudioType(), AudioPlayer::AudioType::None);
        // Counting errors of any text, and then the expected one, shows that the expected error is
        // also the sole one.
        EXPECT_EQ(log.Count(LogLevel::Error), *c.error ? 1 : 0);
        if (*c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        }
        // The music's parent is the persistent object, which no scene load removes. It is
        // destroyed here, and the frame completes that, so the next case does not start with two
        // players.
        engine::Object::Destroy(music->transform()->Parent()->gameObject());
        Frames(1);
    }
}

TEST_F(GameManagerTest, AHubWithoutAnAudioPlayerSaysSoAndStillStands) {
    Load("Play");
    ASSERT_NE(Hub(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no AudioPlayer"), 1);
    // Two more frames show that the hub keeps running without a player.
    Frames(2);
}

// Reads the hub while its own object wakes, before the hub further down the
// file has woken.
class HubReader : public engine::Component {
    ENGINE_COMPONENT(HubReader, engine::Component)
public:
    engine::Ref<GameManager> seen;

protected:
    void Awake() override { seen = GameManager::Instance(); }
};

TEST_F(GameManagerTest, InstanceIsTheLoadedScenesHubAndNeverADestroyedOne) {
    Load("Empty");
    EXPECT_FALSE(GameManager::Instance()) << "a scene without a hub has none";
    Load("NoHub");
    EXPECT_FALSE(GameManager::Instance());

    engine::ClassRegistry::Register<HubReader>();
    // The reader comes before the hub in the object list, so its Awake asks for the instance at a
    // time when the hub has not registered itself.
    WriteContent({{"build.json", R"({"scenes": ["Empty", "Play", "Early"]})"}, {"scenes/Early.json", R"({"objects": [
                      {"id": "reader", "name": "Reader", "components": [{"type": "HubReader"}]},
                      {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager"}]}]})"}});
    OpenContent();
    Load("Early");
    auto* reader = world->FindFirstObjectOfType<HubReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seen.Get(), Hub()) << "asked before the hub woke, the search still finds it";
    ASSERT_NE(Hub(), nullptr);

    Load("Play");
    // The Ref stays bound to this one hub. It reports destruction after the scene is left and does
    // not switch to the hub of the second "Play" load.
    engine::Ref<GameManager> first = GameManager::Instance();
    ASSERT_TRUE(first);
    Load("Empty");
    EXPECT_FALSE(GameManager::Instance()) << "home has no hub, and the old one is gone";
    EXPECT_TRUE(first.WasDestroyed());
    Load("Play");
    engine::Ref<GameManager> second = GameManager::Instance();
    ASSERT_TRUE(second);
    EXPECT_TRUE(first.WasDestroyed());
    EXPECT_FALSE(second.WasDestroyed()) << "the new scene's hub";
}

TEST_F(GameManagerTest, HudMenuIsTakenOnlyWhileTheHudIsCurrentAndThenKept) {
    Load("Play");
    Registry().OpenMenu(MenuType::Pause);
    // The failed read must not be remembered, otherwise the read after the HUD opens would also
    // come back empty.
    EXPECT_FALSE(Hub()->HudMenu()) << "the pause screen is not the HUD";
    Registry().OpenMenu(MenuType::HUD);
    engine::Ref<HUDMenu> hud = Hub()->HudMenu();
    ASSERT_TRUE(hud) << "the next read asks the registry again";
    Registry().OpenMenu(MenuType::Pause);
    EXPECT_EQ(Hub()->HudMenu().Get(), hud.Get()) << "once taken, the HUD is kept whatever is current";
}

TEST_F(GameManagerTest, HudMenuWithoutARegistryIsNone) {
    Load("NoRegistry");
    ASSERT_NE(Hub(), nullptr);
    // With no registry to ask, the result is an empty reference and not a crash.
    EXPECT_FALSE(Hub()->HudMenu());
}
