/*
 * Exercises the hero's health and the components around it: the organiser that hands out the HUD's
 * bar and takes hold of the health, the switching of movement, the joystick override, the hero
 * getter, game over and the body colour. Most tests build a component on an inactive object, set
 * its fields, then activate it, because enabling is when these components act. The fixture counts
 * health changes, deaths and bar hand-outs through listeners, and the tests compare those running
 * totals after each step.
 */
#include "support/HudFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/blocks/Counter.h"
#include "game/flow/GameConstants.h"
#include "game/menus/SliderColorPicker.h"
#include "game/story/GameOverCreator.h"
#include "game/player/GamePlayHudOverride.h"
#include "game/player/PlayerCustomizationApplier.h"
#include "game/player/PlayerGetter.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerOrganizer.h"
#include "game/story/Objective.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {
// The ends of the int range, where health arithmetic is expected to stop instead of wrapping
// round.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

// The hero's health on the "Play" scene: maximum 3, on an inactive child of
// the hero, with the HUD's player bar handed to it.
class PlayerHealthTest : public testing_support::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Load("Play");
        health = Health();
        // Both listeners are attached while the health is still inactive, so the change raised by
        // the first enabling is counted too.
        health->onHealthChange.AddListener([this] { ++changes; });
        health->onDead.AddListener([this] { ++deaths; });
    }
    // Shows the health (enabling it) with the HUD's bar.
    void Activate() {
        bar = OpenHud()->PlayerHealthBar().Get();
        // The bar is handed over before the activation, so it is already in place when enabling
        // restores the health.
        health->SetFillBar(bar);
        health->gameObject()->SetActive(true);
    }
    // An organiser on an object of its own, enabled once its flags are in.
    PlayerOrganizer* MakeOrganizer(bool takeHealth) {
        engine::GameObject* g = world->CreateGameObject("Organizer");
        g->SetActive(false);
        auto* o = g->AddComponent<PlayerOrganizer>();
        o->enablePlayerDamageReceiver = takeHealth;
        // The listener has to be in before the activation: with the HUD already up, the bar is
        // handed out inside the SetActive call.
        o->onFillBarAvailable.AddListener([this](FillBar* b) { handedBars.push_back(b); });
        g->SetActive(true);
        return o;
    }

    // Fetched once in SetUp; a test that calls Load again does not get it refreshed.
    PlayerHeath* health = nullptr;
    FillBar* bar = nullptr;
    // Running totals that are not reset within a test, so repeated passes must compare against a
    // snapshot.
    int changes = 0, deaths = 0;
    // One entry per hand-out, from whichever organiser made it, so the size is the number of
    // hand-outs.
    std::vector<FillBar*> handedBars;
};

TEST_F(PlayerHealthTest, EnablingRestoresTheMaximumAndHitsGoBelowZeroWithOneDeath) {
    Activate();
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->FillAmount(), glm::vec2(3, 3));
    // Starting from 3: -5 gives -2 and the first death; -1 gives -3 with no second death; +10
    // gives 7, above the maximum; -7 lands on 0, again with no death because this enabled period
    // has already had its own.
    struct Step {
        int amount;
        int health;
        int deaths;
    } steps[] = {{-5, -2, 1}, {-1, -3, 1}, {+10, 7, 1}, {-7, 0, 1}};
    // Starts at 1 because enabling already raised one change; each UpdateHealth call then adds
    // exactly one.
    int expectedChanges = 1;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.amount);
        health->UpdateHealth(s.amount);
        EXPECT_EQ(health->CurrentHealth(), s.health) << "not clamped";
        EXPECT_EQ(changes, ++expectedChanges);
        EXPECT_EQ(deaths, s.deaths) << "one death per enabled period";
        // The bar receives the current health and the maximum as a pair, and a negative current
        // value is passed on as it is.
        EXPECT_EQ(bar->FillAmount(), glm::vec2(static_cast<float>(s.health), 3.0f));
    }
    // A new enabled period restores the maximum and re-arms the death.
    health->SetEnabled(false);
    health->SetEnabled(true);
    EXPECT_EQ(health->CurrentHealth(), 3);
    // 3 - 3 is exactly 0, which already counts as dead.
    health->UpdateHealth(-3);
    EXPECT_EQ(deaths, 2);
}

TEST_F(PlayerHealthTest, AZeroMaximumDiesAtEnableAndAgainAtTheNextChangeToZeroOrLess) {
    // Must be set before the activation, since enabling copies the maximum into the current
    // health.
    health->maxHealth = 0;
    Activate();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(health->deathCalled) << "re-armed after the enable";
    // A change of zero is still processed: 0 + 0 is not above zero, so the re-armed death is
    // raised a second time.
    health->UpdateHealth(0);
    EXPECT_EQ(deaths, 2);
}

TEST_F(PlayerHealthTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
    Activate();
    PlayerOrganizer* organizer = MakeOrganizer(true);
    // The first four sums leave the int range and must stop at its nearer end, for example kMax -
    // 1 + 5 at kMax. The last one, -2 + kMax, fits, so it must come out exactly and not be
    // clamped.
    struct Case {
        int start;
        int amount;
        int result;
    } cases[] = {
        {kMax - 1, 5, kMax}, {kMax, kMax, kMax}, {kMin + 1, -5, kMin}, {kMin, kMin, kMin}, {-2, kMax, kMax - 2},
    };
    // The organiser's route must saturate just like the direct call, so both run the same table.
    for (bool throughOrganizer : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.start << " + " << c.amount << (throughOrganizer ? " (organiser)" : ""));
            // The start value is taken unclamped, even far above the maximum of 3 or below zero;
            // the sums rely on that.
            health->SetCurrentHealth(c.start);
            if (throughOrganizer)
                organizer->UpdatePlayerHealth(c.amount);
            else
                health->UpdateHealth(c.amount);
            EXPECT_EQ(health->CurrentHealth(), c.result);
        }
    }
}

TEST_F(PlayerHealthTest, ChangesAreIgnoredUnlessActiveAndEnabled) {
    // In the last case the component and its own object stay switched on, and only the parent hero
    // is inactive, so the check has to consider the whole hierarchy.
    enum class Off { ComponentDisabled, ObjectInactive, HeroInactive };
    for (Off off : {Off::ComponentDisabled, Off::ObjectInactive, Off::HeroInactive}) {
        SCOPED_TRACE(static_cast<int>(off));
        Activate();
        // Brings the health to 2, so a frozen value can be told apart from a restored maximum of
        // 3.
        health->UpdateHealth(-1);
        switch (off) {
            case Off::ComponentDisabled:
                health->SetEnabled(false);
                break;
            case Off::ObjectInactive:
                health->gameObject()->SetActive(false);
                break;
            case Off::HeroInactive:
                Hub()->Player()->SetActive(false);
                break;
        }
        // The totals carry over from earlier passes, so only the difference made by the two
        // ignored calls matters.
        const int changesBefore = changes, deathsBefore = deaths;
        health->UpdateHealth(-10);
        health->SetCurrentHealth(-4);
        EXPECT_EQ(health->CurrentHealth(), 2) << "frozen while disabled";
        EXPECT_EQ(changes, changesBefore);
        EXPECT_EQ(deaths, deathsBefore);
        EXPECT_EQ(bar->FillAmount(), glm::vec2(2, 3));
        // Back to the starting state for the next case.
        health->SetEnabled(true);
        Hub()->Player()->SetActive(true);
        // Left inactive so that the next pass's Activate is a real enabling, which restores 3.
        health->gameObject()->SetActive(false);
    }
}

TEST_F(PlayerHealthTest, EnablingTheFillBarShowsItWithTheCurrentHealth) {
    Activate();
    health->UpdateHealth(-1);
    bar->gameObject()->SetActive(false);  // the objectives hide it at each set-up
    // Wiped so that the 2 of 3 checked below can only come from the call and not from an earlier
    // update.
    bar->SetFillAmount({0, 0});
    health->Listener_EnableFillBar();
    EXPECT_TRUE(bar->gameObject()->ActiveSelf());
    EXPECT_EQ(bar->FillAmount(), glm::vec2(2, 3));

    health->SetFillBar(nullptr);
    health->Listener_EnableFillBar();  // no bar: nothing to show
}

TEST_F(PlayerHealthTest, TheOrganiserHandsTheBarOutInTheFirstFrameTheHudExistsOnce) {
    MakeOrganizer(false);
    Frames(3);
    EXPECT_TRUE(handedBars.empty()) << "no HUD yet";
    HUDMenu* hud = OpenHud();  // the hub takes the HUD within this frame
    // No further frame is run here: the hand-out has to be complete when OpenHud returns.
    ASSERT_EQ(handedBars.size(), 1u);
    EXPECT_EQ(handedBars[0], hud->PlayerHealthBar().Get());
    // Shows that the wait has ended; an organiser handing the bar out every frame would add three
    // more entries.
    Frames(3);
    EXPECT_EQ(handedBars.size(), 1u);
}

TEST_F(PlayerHealthTest, WithTheHudUpTheBarIsHandedOutBeforeTheHealthIsTaken) {
    OpenHud();
    PlayerHeath* seenAtHandOut = nullptr;
    // Built by hand instead of with MakeOrganizer, because the listener has to look at the
    // organiser itself at the moment of the hand-out.
    engine::GameObject* g = world->CreateGameObject("Organizer");
    g->SetActive(false);
    auto* organizer = g->AddComponent<PlayerOrganizer>();
    organizer->enablePlayerDamageReceiver = true;
    organizer->onFillBarAvailable.AddListener([&](FillBar* b) {
        handedBars.push_back(b);
        seenAtHandOut = organizer->damageReceiver.Get();
    });
    g->SetActive(true);
    // Proves that the listener ran; otherwise the null checked next could simply be the variable's
    // initial value.
    ASSERT_EQ(handedBars.size(), 1u);
    EXPECT_EQ(seenAtHandOut, nullptr);
    EXPECT_EQ(organizer->damageReceiver.Get(), health);
    // The test never activates the health itself, so taking it must have done so, and that
    // enabling restored 3.
    EXPECT_TRUE(health->gameObject()->ActiveSelf());
    EXPECT_EQ(health->CurrentHealth(), 3);
}

TEST_F(PlayerHealthTest, AnOrganiserDisabledBeforeTheHudStopsWaiting) {
    PlayerOrganizer* organizer = MakeOrganizer(false);
    // Gives the organiser a frame of waiting, so that disabling it interrupts a wait already under
    // way.
    Frames(1);
    organizer->SetEnabled(false);
    OpenHud();
    Frames(2);
    EXPECT_TRUE(handedBars.empty());
    organizer->SetEnabled(true);  // a new period waits anew; the HUD is there now
    EXPECT_EQ(handedBars.size(), 1u);
}

TEST_F(PlayerHealthTest, OrganiserHealthOperationsNeedAHeldHealthAndRespectItsEnabledState) {
    PlayerOrganizer* without = MakeOrganizer(false);
    without->UpdatePlayerHealth(-1);
    without->UpdatePlayerMaxHealth(9);
    EXPECT_EQ(health->maxHealth, 3) << "nothing held, nothing changed";

    // No HUD is open in this test, so the organiser takes the health without waiting for a bar.
    PlayerOrganizer* organizer = MakeOrganizer(true);
    // While the health is enabled, a new maximum also refills it, here from 3 to 8.
    organizer->UpdatePlayerMaxHealth(8);
    EXPECT_EQ(health->maxHealth, 8);
    EXPECT_EQ(health->CurrentHealth(), 8);

    health->SetEnabled(false);
    // With the health disabled the refill is ignored, so the current health of 8 ends up above the
    // new maximum of 5.
    organizer->UpdatePlayerMaxHealth(5);
    EXPECT_EQ(health->maxHealth, 5) << "the maximum is stored";
    EXPECT_EQ(health->CurrentHealth(), 8) << "the current health is left as it was";
}

TEST_F(PlayerHealthTest, OverridingTheDeathRaisesTheGivenEventAndSilencesTheOldListeners) {
    PlayerOrganizer* organizer = MakeOrganizer(true);
    auto* deathCount = world->CreateGameObject("Deaths")->AddComponent<Counter>();
    deathCount->maxCount = 10;
    engine::BindableEvent<> replacement;
    // The call is bound by component and method name. The binding is asserted because the counts
    // below mean nothing if it fails.
    ASSERT_TRUE(replacement.AddPersistentCall(deathCount, "Listener_AddCount"));
    organizer->OverridePlayerDeath(replacement);
    health->UpdateHealth(-3);
    EXPECT_EQ(deaths, 0) << "the old event's listeners no longer hear the death";
    EXPECT_EQ(deathCount->Count(), 1) << "the given event's bindings do";

    // Without a held health component nothing is replaced.
    engine::BindableEvent<> other;
    int otherDeaths = 0;
    other.AddListener([&] { ++otherDeaths; });
    // This organiser was made without taking the health, so it has no death event to replace.
    MakeOrganizer(false)->OverridePlayerDeath(other);
    health->SetEnabled(false);
    // The new period refills the health to 3 and re-arms the death, so the next hit of -3 is a
    // second death.
    health->SetEnabled(true);
    health->UpdateHealth(-3);
    EXPECT_EQ(deathCount->Count(), 2) << "the first replacement still hears the death";
    EXPECT_EQ(otherDeaths, 0);
}

TEST_F(PlayerHealthTest, TheGivenDeathEventIsRaisedWithItsCodeListenersToo) {
    PlayerOrganizer* organizer = MakeOrganizer(true);
    engine::BindableEvent<> replacement;
    std::vector<std::string> heard;
    replacement.AddListener([&] { heard.push_back("before"); });
    // The health raises the given event itself and not a copy of its listeners, which is why the
    // listener added on the next line is heard as well.
    organizer->OverridePlayerDeath(replacement);
    replacement.AddListener([&] { heard.push_back("after"); });
    organizer->OverridePlayerDeath(health->onDead);  // already the death event: no loop, no change
    health->UpdateHealth(-3);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "after"}))
        << "the death raises the given event itself, listeners added later included";
}

TEST_F(PlayerHealthTest, SceneDataOverridesTheDeathWithTheOrganisersOwnEvent) {
    PlayerOrganizer* organizer = MakeOrganizer(true);
    auto* deathCount = world->CreateGameObject("Deaths")->AddComponent<Counter>();
    deathCount->maxCount = 10;
    ASSERT_TRUE(organizer->onPlayerDeath.AddPersistentCall(deathCount, "Listener_AddCount"));
    // What a scene binding to the handler does, by its name.
    engine::BindableEvent<> objectiveStarts;
    // The event carries no argument, so the handler bound by this name uses the organiser's own
    // onPlayerDeath as the replacement.
    ASSERT_TRUE(objectiveStarts.AddPersistentCall(organizer, "OverridePlayerDeath"));
    objectiveStarts.Invoke();
    // The death now travels from the health to the organiser's event and on to the counter,
    // bypassing the fixture's listener.
    health->UpdateHealth(-3);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(deathCount->Count(), 1);

    // The event goes with its organiser: a later death raises nothing, safely.
    engine::Object::Destroy(organizer->gameObject());
    Frames(1);
    health->SetEnabled(false);
    health->SetEnabled(true);
    health->UpdateHealth(-3);
    EXPECT_EQ(deathCount->Count(), 1);
    // Losing the replacement does not bring the original listeners back.
    EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerHealthTest, SwitchingMovementTogglesWalkingTheBodyAndTheCollider) {
    PlayerOrganizer* organizer = MakeOrganizer(false);
    // Fetched before the hub's reference is cleared, so both passes check the same hero.
    engine::GameObject* hero = Hub()->Player().Get();
    for (bool hubLive : {true, false}) {
        SCOPED_TRACE(hubLive ? "through the hub" : "found in the scene");
        if (!hubLive) Hub()->player = nullptr;
        // Off comes first, so each pass ends with movement switched on again.
        for (bool on : {false, true}) {
            organizer->SetEnablePlayerMovement(on);
            EXPECT_EQ(hero->GetComponent<PlayerMovement>()->Enabled(), on);
            // Kinematic is the inverse of the switch: the body is kinematic while movement is off.
            EXPECT_EQ(hero->GetComponent<engine::Rigidbody>()->IsKinematic(), !on);
            EXPECT_EQ(hero->GetComponent<engine::Collider>()->Enabled(), on);
        }
    }
    // Removed at once and not at a later frame, so the very next call already meets a hero without
    // the component. That is reported as a warning in the log.
    world->DestroyImmediate(hero->GetComponent<PlayerMovement>());
    organizer->SetEnablePlayerMovement(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no PlayerMovement"));
}

TEST_F(PlayerHealthTest, TheHudOverrideShowsOrHidesTheStickAndRestoresNothing) {
    engine::GameObject* stick = Hub()->ControllerHud()->Joystick()->gameObject();
    // The values alternate, so from the second pass on each override has to flip what the previous
    // one left behind.
    for (bool need : {false, true, false}) {
        SCOPED_TRACE(need);
        engine::GameObject* g = world->CreateGameObject("Override");
        g->SetActive(false);
        g->AddComponent<GamePlayHudOverride>()->needJoyStick = need;
        g->SetActive(true);
        EXPECT_EQ(stick->ActiveSelf(), need);
        g->SetActive(false);
        // Disabling the override leaves the stick as it was set, so another override is needed to
        // change it.
        EXPECT_EQ(stick->ActiveSelf(), need);
    }
}

TEST_F(PlayerHealthTest, TheGetterHandsOutTheHeroAtStartOnlyWithAHubAndAHero) {
    struct Case {
        const char* scene;
        bool heroSet;
        bool raised;
    } cases[] = {{"Play", true, true}, {"Play", false, false}, {"NoHub", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        // The hub is tested first because the "NoHub" scene has none to clear.
        if (Hub() && !c.heroSet) Hub()->player = nullptr;
        auto* getter = world->CreateGameObject("Getter")->AddComponent<PlayerGetter>();
        std::vector<engine::Transform*> got;
        // Adding the listener after the component is early enough, since the event is raised in
        // the first frame and not when the component is added.
        getter->onRetrievePlayer.AddListener([&](engine::Transform* t) { got.push_back(t); });
        EXPECT_TRUE(got.empty()) << "not before the scene starts";
        Frames(1);
        ASSERT_EQ(got.size(), c.raised ? 1u : 0u);
        if (c.raised) {
            EXPECT_EQ(got[0], Hub()->Player()->transform());
        }
    }
}

TEST_F(PlayerHealthTest, GameOverWithoutARunningObjectiveDoesNothing) {
    auto* creator = world->CreateGameObject("GameOver")->AddComponent<GameOverCreator>();
    // These calls have no expectations; the test passes if each returns normally. The three
    // situations are a hub without a current objective, a hub without a manager, and no hub at
    // all.
    creator->Listener_GameOver();  // no current objective
    Hub()->objectivesManager = nullptr;
    creator->Listener_GameOver();
    Load("NoHub");
    // A new creator is made in the newly loaded scene, since the first one was created before the
    // load.
    creator = world->CreateGameObject("GameOver")->AddComponent<GameOverCreator>();
    creator->Listener_GameOver();
}

TEST_F(PlayerHealthTest, TheBodyColourFollowsTheStoredColourWhileEnabled) {
    auto body = std::make_shared<engine::Material>();
    // Builds the stored form of a colour as JSON; only red varies, so one channel tells the
    // successive colours apart.
    auto colour = [](float r) {
        SliderColorPicker::Data d;
        d.color = engine::Color{r, 0.5f, 0.25f, 1.0f};
        return d.ToJson();
    };
    GameConstants::SetPlayerBodyColorData(colour(0.1f));
    engine::GameObject* g = world->CreateGameObject("Painter");
    g->SetActive(false);
    // The material is set while the object is inactive, because enabling paints it straight away.
    // The test shares ownership and can read the colour back.
    g->AddComponent<PlayerCustomizationApplier>()->material = body;
    g->SetActive(true);
    EXPECT_FLOAT_EQ(body->GetColor().r, 0.1f) << "applied once when enabled";
    GameConstants::SetPlayerBodyColorData(colour(0.7f));
    // No frame runs in between, so storing the colour must itself trigger the repaint.
    EXPECT_FLOAT_EQ(body->GetColor().r, 0.7f) << "repainted at once";
    EXPECT_FLOAT_EQ(body->GetColor().g, 0.5f);
    g->SetActive(false);
    GameConstants::SetPlayerBodyColorData(colour(0.3f));
    // Red stays at 0.7 although 0.3 has been stored, because disabling stops the component from
    // following changes.
    EXPECT_FLOAT_EQ(body->GetColor().r, 0.7f) << "no listener while disabled";
}
