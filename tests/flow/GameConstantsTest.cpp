/*
 * Checks the static settings access that sits on top of PlayerPrefs: getters fall back to
 * defaults, setters store a value and raise a change event, and the events belong to the current
 * world while the stored values outlive it. Subscriptions are keyed by an owner address, for which
 * the tests use a local counter, a token or a component. The player name has rules of its own:
 * reading it can create it, and setting it to the value already stored raises nothing.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameConstants.h"

#include <regex>

using engine::PlayerPrefs;

namespace {
// Subscribes on enable and never unsubscribes, so once the component is destroyed it is up to the
// event to drop the handler.
class NameListener : public engine::Component {
    ENGINE_COMPONENT(NameListener, engine::Component)
public:
    int calls = 0;
    void OnEnable() override { GameConstants::OnPlayerNameChange().Subscribe(this, &NameListener::Changed); }
    void Changed() { ++calls; }
};
}  // namespace

class GameConstantsTest : public testing_support::GameTest {};

TEST_F(GameConstantsTest, FreshInstallGeneratesAndKeepsAPlayerNameWithoutAnEvent) {
    int events = 0;
    GameConstants::OnPlayerNameChange().Subscribe(&events, [&] { ++events; });
    std::string first = GameConstants::PlayerName();
    // The pattern allows 0 to 999 without leading zeros: "Player_7" matches, "Player_07" does not.
    EXPECT_TRUE(std::regex_match(first, std::regex("Player_(0|[1-9][0-9]{0,2})"))) << first;
    // Reading the name is what stored it, which is why the next read gives the same one.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), first);
    EXPECT_EQ(GameConstants::PlayerName(), first);
    EXPECT_EQ(events, 0);
}

TEST_F(GameConstantsTest, NameSetterRaisesOnlyOnARealChange) {
    int events = 0;
    GameConstants::OnPlayerNameChange().Subscribe(&events, [&] { ++events; });

    GameConstants::SetPlayerName("");  // nothing stored: equal to the raw empty value
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));

    GameConstants::SetPlayerName("Ana");
    GameConstants::SetPlayerName("Ana");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(GameConstants::PlayerName(), "Ana");

    GameConstants::SetPlayerName("   ");  // blanks are a name
    EXPECT_EQ(GameConstants::PlayerName(), "   ");

    // The count so far: the empty set on a fresh store 0, "Ana" 1, "Ana" again still 1, the blanks
    // 2, and this change back to empty 3.
    GameConstants::SetPlayerName("");
    EXPECT_EQ(events, 3);
    // The fallback "x" tells a stored empty string from a missing key. This raw read has to come
    // before PlayerName(), which generates a new name when it finds an empty one.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "x"), "");
    EXPECT_EQ(GameConstants::PlayerName().rfind("Player_", 0), 0u);  // a fresh one is generated
}

TEST_F(GameConstantsTest, DefaultsOnAFreshInstall) {
    EXPECT_EQ(GameConstants::GraphicSettings(), -1);
    EXPECT_FLOAT_EQ(GameConstants::MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(GameConstants::SoundVolume(), 1.0f);
    EXPECT_EQ(GameConstants::Coins(), 0);
    EXPECT_EQ(GameConstants::PlayerBodyColorData(),
              "{\"sliderValue\":0.4738672077655792,\"color\":{\"r\":0.9333333373069763,\"g\":0.15294118225574494,"
              "\"b\":0.1725490242242813,\"a\":1.0}}");
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerBodyColorValue"));  // returned, not stored
    EXPECT_STREQ(GameConstants::UIScene, "UI");
}

TEST_F(GameConstantsTest, EverySetterOtherThanTheNameStoresAndRaisesEvenWhenUnchanged) {
    struct Case {
        const char* key;
        engine::Event<>& event;
        std::function<void()> set;
        std::function<bool()> stored;
    };
    // MusicVolume is set to its own default of 0.5, so even its first set changes nothing a reader
    // would see. It is read back raw with -1 as fallback to prove that it was written. The "not
    // json" case shows that colour data is stored and returned unparsed.
    std::vector<Case> cases = {
        {"MusicVolume", GameConstants::OnMusicVolumeUpdate(), [] { GameConstants::SetMusicVolume(0.5f); },
         [] { return PlayerPrefs::GetFloat("MusicVolume", -1) == 0.5f; }},
        {"SoundVolume", GameConstants::OnSoundVolumeUpdate(), [] { GameConstants::SetSoundVolume(0.25f); },
         [] { return GameConstants::SoundVolume() == 0.25f; }},
        {"GraphicSettings", GameConstants::OnGraphicSettingUpdate(), [] { GameConstants::SetGraphicSettings(2); },
         [] { return GameConstants::GraphicSettings() == 2; }},
        {"Coins", GameConstants::OnCoinUpdate(), [] { GameConstants::SetCoins(40); },
         [] { return GameConstants::Coins() == 40; }},
        {"PlayerBodyColorValue", GameConstants::OnPlayerBodyColorValueChange(),
         [] { GameConstants::SetPlayerBodyColorData("not json"); },
         [] { return GameConstants::PlayerBodyColorData() == "not json"; }},
    };
    for (auto& c : cases) {
        int raised = 0;
        int token = 0;
        c.event.Subscribe(&token, [&] { ++raised; });
        c.set();
        c.set();
        EXPECT_EQ(raised, 2) << c.key;
        EXPECT_TRUE(c.stored()) << c.key;
        // The token is a local that dies with this pass, so its address must not stay behind as a
        // subscription key.
        c.event.Unsubscribe(&token);
    }
}

TEST_F(GameConstantsTest, AHandlerRemovedDuringARaiseStillRunsInThatRaiseOnly) {
    int a = 0, b = 0;
    int tokenA = 0, tokenB = 0;
    auto& e = GameConstants::OnPlayerNameChange();
    e.Subscribe(&tokenA, [&] {
        // The removal takes effect from the next raise on. During "one" both handlers run although
        // the first removes the second; during "two" only the first is left, giving a = 2 and b =
        // 1.
        ++a;
        e.Unsubscribe(&tokenB);
    });
    e.Subscribe(&tokenB, [&] { ++b; });
    GameConstants::SetPlayerName("one");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    GameConstants::SetPlayerName("two");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(GameConstantsTest, HandlersOfADestroyedComponentAreDropped) {
    auto* listener = world->CreateGameObject("L")->AddComponent<NameListener>();
    GameConstants::SetPlayerName("one");
    EXPECT_EQ(listener->calls, 1);
    engine::Object::Destroy(listener->gameObject());
    // Destroy is completed by the frame, so the component is still there until this call.
    Frames(1);
    GameConstants::SetPlayerName("two");  // must not reach the freed component
    EXPECT_EQ(GameConstants::OnPlayerNameChange().Count(), 0u);
}

TEST_F(GameConstantsTest, AValueOfTheWrongTypeReadsAsTheDefault) {
    PlayerPrefs::SetString("MusicVolume", "loud");
    // A float under the Coins key is not cut down to 3; the wrong type gives the default 0.
    PlayerPrefs::SetFloat("Coins", 3.5f);
    EXPECT_FLOAT_EQ(GameConstants::MusicVolume(), 0.5f);
    EXPECT_EQ(GameConstants::Coins(), 0);
}

TEST_F(GameConstantsTest, TimeScaleIsTheEngines) {
    GameConstants::SetTimeScale(0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    GameConstants::SetTimeScale(1.0f);
    EXPECT_EQ(GameConstants::TimeScale(), 1.0f);
}

TEST_F(GameConstantsTest, EachWorldHasItsOwnChangeEvents) {
    struct Case {
        const char* name;
        // A function rather than a reference to the event, because the event must be looked up
        // again after the world has been replaced.
        engine::Event<>& (*event)();
        std::function<void()> set;
    };
    // The name case appends an "x" to the current name because setting an equal name would raise
    // nothing and prove nothing.
    const std::vector<Case> cases = {
        {"MusicVolume", &GameConstants::OnMusicVolumeUpdate, [] { GameConstants::SetMusicVolume(0.3f); }},
        {"SoundVolume", &GameConstants::OnSoundVolumeUpdate, [] { GameConstants::SetSoundVolume(0.3f); }},
        {"GraphicSettings", &GameConstants::OnGraphicSettingUpdate, [] { GameConstants::SetGraphicSettings(1); }},
        {"Coins", &GameConstants::OnCoinUpdate, [] { GameConstants::SetCoins(7); }},
        {"PlayerBodyColorValue", &GameConstants::OnPlayerBodyColorValueChange,
         [] { GameConstants::SetPlayerBodyColorData("{}"); }},
        {"PlayerName", &GameConstants::OnPlayerNameChange,
         [] { GameConstants::SetPlayerName(GameConstants::PlayerName() + "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int raised = 0;
        c.event().Subscribe(&raised, [&raised] { ++raised; });  // a free handler: nothing ends it but the world
        world.reset();
        c.set();  // no world: stored, heard by nobody
        world = std::make_unique<engine::World>();
        // The fresh world starts without subscribers, so the next set cannot reach the handler
        // registered in the old one.
        EXPECT_EQ(c.event().Count(), 0u);
        c.set();
        EXPECT_EQ(raised, 0);
    }
    // The coins set along the way are still readable although several worlds have come and gone
    // since.
    EXPECT_EQ(GameConstants::Coins(), 7);
}
