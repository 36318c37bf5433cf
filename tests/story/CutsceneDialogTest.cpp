/*
 * Plays dialogue tracks on a timeline and checks what reaches a speech bubble, how the bubble gets
 * its own look back, and how bindings and constraint sources are filled in from the scene. The
 * first fixture builds bubbles and directors by hand; evaluating the director makes the track
 * write to the DialogDisplay bound to it. The binder fixture loads a small scene and switches an
 * inactive setup object on, so that bindings are made by name. The assigner fixture takes the hero
 * and the camera from the hub. The last two tests open content in worlds of their own, to see
 * saved bindings and a copied cut-scene at work.
 */
#include "support/PlayFixture.h"

#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneEditor.h"
#include "engine/sequencer/Timeline.h"
#include "engine/sequencer/TimelineDirector.h"
#include "engine/sequencer/TimelineProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "game/story/ConstraintPlayerAssigner.h"
#include "game/story/CustomDialogTrack.h"
#include "game/story/DialogDisplay.h"
#include "game/story/TimelineBindingsSetup.h"

#include <functional>
#include <string>
#include <vector>

using engine::Color;
using engine::LogLevel;

namespace {

// "hello there" alone over [0, 1), cross-fading into "ça va?" over [1, 2];
// nothing over [3, 4); "line c" easing in over [4, 5].
const char* const kDialog = R"({"tracks": [{"name": "Dialog", "kind": "CustomDialogTrack", "clips": [
    {"start": 0, "duration": 2, "fields": {"template": {"dialogText": "hello there", "textColor": [1, 0, 0, 1], "cloudColor": [0, 0, 1, 1]}}},
    {"start": 1, "duration": 2, "fields": {"template": {"dialogText": "ça va?", "textColor": [0, 1, 0, 1], "cloudColor": [1, 1, 0, 0.5]}}},
    {"start": 4, "duration": 2, "easeIn": 1, "fields": {"template": {"dialogText": "line c", "textColor": [0, 0, 0, 1], "cloudColor": [0, 0, 0, 1]}}}]}]})";

const Color kTextDefault{1, 1, 1, 1};
// Four different channels, none of them 0 or 1, so a swapped channel or a colour left over from a
// clip shows up.
const Color kCloudDefault{0.2f, 0.4f, 0.6f, 0.8f};
const char* const kBubbleText = "Bubble default";

// Blended colours are sums of weighted floats and come out slightly off, hence the tolerance.
// Colours that are given back or shown at full weight are compared exactly elsewhere.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

}  // namespace

class CutsceneDialogTest : public testing_support::GameTest {
protected:
    // A timeline that does not parse is reported here with its error text. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    std::shared_ptr<engine::Timeline> MakeTimeline(const std::string& json) {
        std::string error;
        auto t = engine::Timeline::FromJson(engine::Json::parse(json), error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    // Builds a bubble with known text and colours of its own. These are the values a track has to
    // blend from and put back later.
    DialogDisplay* MakeBubble(const std::string& name) {
        engine::GameObject* root = world->CreateGameObject(name);
        auto* text = world->CreateGameObject("Text")->AddComponent<engine::Text>();
        auto* cloud = world->CreateGameObject("Cloud")->AddComponent<engine::Image>();
        text->transform()->SetParent(root->transform());
        cloud->transform()->SetParent(root->transform());
        text->SetColor(kTextDefault);
        text->SetText(kBubbleText);
        cloud->SetColor(kCloudDefault);
        auto* display = root->AddComponent<DialogDisplay>();
        display->text = text;
        display->cloud = cloud;
        return display;
    }
    engine::TimelineDirector* MakeDirector(const std::string& json, DialogDisplay* bubble) {
        auto* d = world->CreateGameObject("Director")->AddComponent<engine::TimelineDirector>();
        d->SetTimeline(MakeTimeline(json));
        // Bindings are kept by track object, so the track is taken from the timeline the director
        // holds; parsing the same JSON again would give other tracks that have no binding.
        if (bubble) d->SetBinding(d->CurrentTimeline()->Tracks()[0].get(), bubble);
        return d;
    }
    static void ExpectBubble(DialogDisplay& bubble, const std::string& text, const Color& textColor,
                             const Color& cloudColor, const std::string& what) {
        EXPECT_EQ(bubble.Text()->GetText(), text) << what;
        ExpectColor(bubble.Text()->GetColor(), textColor, what + ": text colour");
        ExpectColor(bubble.Cloud()->GetColor(), cloudColor, what + ": cloud colour");
    }
    // Compares exactly, since the original values have to be put back as they were and not worked
    // out again from a blend.
    static void ExpectUntouched(DialogDisplay& bubble, const std::string& what) {
        EXPECT_EQ(bubble.Text()->GetText(), kBubbleText) << what;
        EXPECT_EQ(bubble.Text()->GetColor(), kTextDefault) << what;
        EXPECT_EQ(bubble.Cloud()->GetColor(), kCloudDefault) << what;
    }
};

TEST_F(CutsceneDialogTest, TheBubbleShowsTheHeaviestLineUpperCasedInColoursBlendedByWeight) {
    DialogDisplay* bubble = MakeBubble("Bubble");
    engine::TimelineDirector* d = MakeDirector(kDialog, bubble);
    // At 1.7 the second clip is 0.7 into its one-second overlap with the first, so the weights are
    // 0.3 and 0.7. Red and green text give (0.3, 0.7, 0), and the cloud's alpha is 0.3 * 1 + 0.7 *
    // 0.5 = 0.65. At 1.5 the weights are equal and the earlier clip's line is shown. With no clip
    // the bubble's own text is still put in capitals, and "ça" becoming "ÇA" shows that this goes
    // beyond ASCII.
    struct Case {
        const char* what;
        double time;
        const char* text;
        Color textColor;
        Color cloudColor;
    } cases[] = {
        {"one clip at full weight", 0.5, "HELLO THERE", {1, 0, 0, 1}, {0, 0, 1, 1}},
        {"a cross-fade at 0.3 and 0.7", 1.7, "ÇA VA?", {0.3f, 0.7f, 0, 1}, {0.7f, 0.7f, 0.3f, 0.65f}},
        {"two clips at 0.5 each", 1.5, "HELLO THERE", {0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 0.5f, 0.75f}},
        {"no clip", 3.5, "BUBBLE DEFAULT", kTextDefault, kCloudDefault},
        // Black at 0.5 over white: sum (0, 0, 0, 0.5), t 0.5.
        {"one clip at half weight", 4.5, "LINE C", {0.5f, 0.5f, 0.5f, 0.75f}, {0.1f, 0.2f, 0.3f, 0.65f}},
    };
    for (const Case& c : cases) {
        // The times jump about on one bubble, 1.7 before 1.5. Each evaluation has to blend from
        // the bubble's own colours and not from what the last one wrote, or the half-weight case
        // would start from the wrong base.
        d->SetTime(c.time);
        d->Evaluate();
        ExpectBubble(*bubble, c.text, c.textColor, c.cloudColor, c.what);
    }
    // At full weight the clip's colours are exact, whatever the bubble's own were.
    d->SetTime(0.5);
    d->Evaluate();
    EXPECT_EQ(bubble->Text()->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(bubble->Cloud()->GetColor(), Color(0, 0, 1, 1));
}

TEST_F(CutsceneDialogTest, TheBubbleGetsItsOwnTextAndColoursBackWhenTheGraphGoes) {
    // Four ways for a playing graph to end; the bubble must come out the same from each of them.
    struct Case {
        const char* what;
        std::function<void(engine::TimelineDirector&)> end;
    } cases[] = {
        {"stopped", [](engine::TimelineDirector& d) { d.Stop(); }},
        {"played to the end", [this](engine::TimelineDirector&) { Frames(7 * 60); }},
        {"the director destroyed",
         [this](engine::TimelineDirector& d) {
             world->Destroy(d.gameObject());
             // Gives the destroyed director a frame to go before the bubble is checked.
             Frames(1);
         }},
        {"the director disabled", [](engine::TimelineDirector& d) { d.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh bubble and director, and the bubble is destroyed at the end of
        // the turn, so nothing carries over to the next way of ending.
        DialogDisplay* bubble = MakeBubble("Bubble");
        engine::TimelineDirector* d = MakeDirector(kDialog, bubble);
        d->Play();
        Frames(30);
        // Half a second in, the first clip is alone at full weight. Without this check the test
        // would also pass on a bubble that had never been written to.
        EXPECT_EQ(bubble->Text()->GetText(), "HELLO THERE") << c.what;
        c.end(*d);
        ExpectUntouched(*bubble, c.what);
        world->Destroy(bubble->gameObject());
        Frames(1);
    }
}

TEST_F(CutsceneDialogTest, MovingTheBindingRestoresTheOldBubbleAndANonBubbleCountsAsUnbound) {
    DialogDisplay* first = MakeBubble("First");
    DialogDisplay* second = MakeBubble("Second");
    // The second bubble's text differs from the first's, so giving back the wrong bubble's text
    // would be noticed.
    second->Text()->SetText("Second's own");
    engine::TimelineDirector* d = MakeDirector(kDialog, first);
    const engine::TimelineTrack* track = d->CurrentTimeline()->Tracks()[0].get();
    d->SetTime(0.5);
    d->Evaluate();
    EXPECT_EQ(first->Text()->GetText(), "HELLO THERE");

    d->SetBinding(track, second);
    // This one evaluation has to do both halves of the move: give the first bubble its own look
    // back and write the line to the second.
    d->Evaluate();
    ExpectUntouched(*first, "the first bubble, let go of");
    EXPECT_EQ(second->Text()->GetText(), "HELLO THERE");

    // A plain object on the track: the second bubble is let go of and nothing else is written.
    d->SetBinding(track, second->gameObject());
    d->Evaluate();
    EXPECT_EQ(second->Text()->GetText(), "Second's own");
    ExpectUntouched(*first, "the first bubble");
    // The second bubble was already given back, so stopping must not write to it again.
    d->Stop();
    EXPECT_EQ(second->Text()->GetText(), "Second's own");
    // A binding of the wrong kind is passed over quietly and is not logged as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CutsceneDialogTest, APreviewGathersTheBoundBubblesTextAndCloudOnly) {
    DialogDisplay* bubble = MakeBubble("Bubble");
    engine::TimelineDirector* d = MakeDirector(kDialog, bubble);
    engine::TimelineProperties bound;
    // The gathered entries are the display's text and cloud and no others, and they are listed
    // without the timeline having been evaluated.
    d->GatherProperties(bound);
    ASSERT_EQ(bound.Entries().size(), 2u);
    EXPECT_TRUE(bound.Contains(bubble, "text"));
    EXPECT_TRUE(bound.Contains(bubble, "cloud"));

    // This object does carry a DialogDisplay, but the track wants the component itself as its
    // binding and does not look for one on a game object.
    d->SetBinding(d->CurrentTimeline()->Tracks()[0].get(), bubble->gameObject());
    engine::TimelineProperties notABubble;
    d->GatherProperties(notABubble);
    EXPECT_TRUE(notABubble.Entries().empty());
    EXPECT_EQ(CustomDialogTrack().TrackColor(), Color(0.8f, 0.3f, 0.4f, 1.0f));
}

TEST_F(CutsceneDialogTest, ADialogClipWithoutFieldsSaysNothingInWhite) {
    DialogDisplay* bubble = MakeBubble("Bubble");
    engine::TimelineDirector* d = MakeDirector(
        R"({"tracks": [{"name": "Dialog", "kind": "CustomDialogTrack", "clips": [{"start": 0, "duration": 1}]}]})",
        bubble);
    d->SetTime(0.5);
    d->Evaluate();
    // The clip has full weight, so its empty line and white colours replace the bubble's own.
    // Empty text in a clip is not the same as having no clip.
    ExpectBubble(*bubble, "", Color::White(), Color::White(), "a new clip");
}

// The binder: three outputs "Dialog", "Dialog" and "Extra"; the reference
// manager lists "Bubble" (a bubble), "Plain" (no bubble) and "Spare" (a bubble).
class TimelineBindingsSetupTest : public CutsceneDialogTest {
protected:
    // The base fixture has to be set up first, as the world and the content helpers used here come
    // from it. Then the files are written, the content is opened and the scene is loaded, each
    // step needing the one before.
    void SetUp() override {
        CutsceneDialogTest::SetUp();
        WriteContent({
            {"build.json", R"({"scenes": ["Cut"]})"},
            {"assets/cuts.json", R"({"timelines": {"Three": {"tracks": [
                {"name": "Dialog", "kind": "CustomDialogTrack"},
                {"name": "Dialog", "kind": "CustomDialogTrack"},
                {"name": "Extra", "kind": "CustomDialogTrack"}]}}})"},
            {"scenes/Cut.json", R"({"objects": [
                {"id": "refs", "name": "References", "components": [{"type": "SceneObjectsReferenceManager",
                    "fields": {"sceneObjects": [{"ref": "bubble"}, {"ref": "plain"}, {"ref": "spare"}]}}]},
                {"id": "bubble", "name": "Bubble", "components": [{"type": "DialogDisplay",
                    "fields": {"text": {"ref": "text"}, "cloud": {"ref": "cloud"}}}]},
                {"id": "text", "name": "Text", "parent": "bubble", "components": [{"type": "Text"}]},
                {"id": "cloud", "name": "Cloud", "parent": "bubble", "components": [{"type": "Image"}]},
                {"id": "spare", "name": "Spare", "components": [{"type": "DialogDisplay",
                    "fields": {"text": {"ref": "text"}, "cloud": {"ref": "cloud"}}}]},
                {"id": "plain", "name": "Plain"},
                {"id": "director", "name": "Director", "components": [{"type": "TimelineDirector",
                    "fields": {"timeline": {"asset": "Three"}}}]},
                {"id": "setup", "name": "Setup", "active": false, "components": [{"type": "TimelineBindingsSetup",
                    "fields": {"playableDirector": {"ref": "director"}}}]}
            ]})"},
        });
        OpenContent();
        world->Scenes().LoadNow("Cut", engine::LoadSceneMode::Single);
        director = world->FindFirstObjectOfType<engine::TimelineDirector>();
        // The Setup object is inactive in the scene, so the binder does not run on load and each
        // test decides when it does. The true makes the search include inactive objects.
        setup = world->FindFirstObjectOfType<TimelineBindingsSetup>(true);
        bubble = world->FindByName("Bubble")->GetComponent<DialogDisplay>();
        spare = world->FindByName("Spare")->GetComponent<DialogDisplay>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(director && setup && bubble && spare);
    }
    // Tracks are counted in file order: 0 and 1 are both named "Dialog" and 2 is "Extra".
    engine::Object* Bound(int track) const {
        return director->GetBinding(director->CurrentTimeline()->Tracks()[std::size_t(track)].get());
    }
    // The binder logs one line for each output it looks at, so these lines show how far it walked.
    // rfind with position 0 asks whether the message starts with the prefix.
    std::vector<std::string> OutputLines() const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == LogLevel::Debug && e.message.rfind("output.streamName ", 0) == 0) out.push_back(e.message);
        return out;
    }
    // Runs the binder once with the given maps. The object is switched off first because switching
    // on an object that is already active would not enable it again. The log is cleared before
    // that, so later checks see the lines of this run alone.
    void Enable(std::vector<TimelineBindingsSetup::BindingMap> maps) {
        setup->bindingMaps = std::move(maps);
        log.Clear();
        setup->gameObject()->SetActive(false);
        setup->gameObject()->SetActive(true);
    }

    engine::TimelineDirector* director = nullptr;
    TimelineBindingsSetup* setup = nullptr;
    DialogDisplay* bubble = nullptr;
    DialogDisplay* spare = nullptr;
};

TEST_F(TimelineBindingsSetupTest, EachMapBindsTheFirstOutputOfItsNameToTheNamedObjectsComponent) {
    Enable({{"Dialog", "Bubble"}, {"Extra", "Spare"}});
    EXPECT_EQ(Bound(0), bubble);
    EXPECT_EQ(Bound(1), nullptr) << "only the first output of the name";
    EXPECT_EQ(Bound(2), spare);
    // The first map stops at output 0 after one line. The second passes both "Dialog" outputs
    // before it reaches "Extra", which makes three more.
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"output.streamName Dialog", "output.streamName Dialog",
                                                       "output.streamName Dialog", "output.streamName Extra"}))
        << "each map walks the outputs up to its match";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TimelineBindingsSetupTest, MapsThatMatchNothingOrNameNoObjectLeaveTheirOutputUnbound) {
    // When no output has the name, nothing is touched. When the output is found but the object is
    // missing or lacks the component, the binding it had is cleared.
    struct Case {
        const char* what;
        TimelineBindingsSetup::BindingMap map;
        bool extraUnbound;  // else its old binding stays
    } cases[] = {
        {"a name no output has", {"Missing", "Bubble"}, false},
        {"names are case-sensitive", {"extra", "Bubble"}, false},
        {"an identifier nobody has", {"Extra", "Nobody"}, true},
        {"an object without the track's component", {"Extra", "Plain"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives "Extra" a binding to start with. On a fresh director an output left alone and an
        // output cleared would both read as null.
        Enable({{"Dialog", "Bubble"}, {"Extra", "Spare"}});
        ASSERT_EQ(Bound(2), spare);
        // The good map comes second, so a binder that gave up at the first bad map would leave
        // "Dialog" on Bubble from the run above.
        Enable({c.map, {"Dialog", "Spare"}});
        EXPECT_EQ(Bound(2), c.extraUnbound ? nullptr : spare);
        EXPECT_EQ(Bound(0), spare) << "the later map is still worked";
        EXPECT_EQ(OutputLines(), (std::vector<std::string>{"output.streamName Dialog", "output.streamName Dialog",
                                                           "output.streamName Extra", "output.streamName Dialog"}))
            << "all three outputs for the first map, whether it matched the last or none";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TimelineBindingsSetupTest, WithoutADirectorOrACutsceneNothingIsBound) {
    // Makes a binding first, so the check below shows that not even the old one is left once the
    // timeline is gone.
    Enable({{"Dialog", "Bubble"}});
    director->SetTimeline(nullptr);
    Enable({{"Dialog", "Bubble"}});
    EXPECT_TRUE(director->bindings.empty());
    setup->playableDirector = nullptr;
    Enable({{"Dialog", "Bubble"}});
    EXPECT_TRUE(OutputLines().empty());
    // Enable clears the log, so this one warning, like the lack of output lines, belongs to the
    // last run, the one without a director.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no director with a cut-scene to bind"), 1);
}

// The assigner in a play scene whose hub knows the hero and the camera.
class ConstraintPlayerAssignerTest : public testing_support::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Load("Play");
        hero = world->CreateGameObject("Hero");
        camera = world->CreateGameObject("Camera")->AddComponent<engine::Camera>();
        // The hub is filled in after the scene is loaded, and the assigner takes the player and
        // the camera from there when it is enabled.
        Hub()->player = hero;
        Hub()->cam = camera;
        other = world->CreateGameObject("Other")->transform();
        log.Clear();
    }
    // Constraints with `sources` sources each (the other one as their source),
    // and an assigner given those `wired`, enabled once all is set.
    ConstraintPlayerAssigner* Assigner(int positionSources, int lookAtSources, bool wirePosition, bool wireLookAt) {
        engine::GameObject* g = world->CreateGameObject("Prop");
        // On an active object the assigner would be enabled as it is added, before its constraint
        // fields are set.
        g->SetActive(false);
        position = g->AddComponent<engine::PositionConstraint>();
        lookAt = g->AddComponent<engine::LookAtConstraint>();
        // The weight 0.25 differs from the 1 that the assigner sets, so a touched source can be
        // told from an untouched one.
        for (int i = 0; i < positionSources; ++i) position->AddSource({other, 0.25f});
        for (int i = 0; i < lookAtSources; ++i) lookAt->AddSource({other, 0.25f});
        auto* a = g->AddComponent<ConstraintPlayerAssigner>();
        if (wirePosition) a->positionConstraint = position;
        if (wireLookAt) a->lookAtConstraint = lookAt;
        g->SetActive(true);
        return a;
    }

public:  // the case table reads them
    // Public because a test is a class derived from this one, and C++ does not let it reach
    // protected members through a reference to the base, as the lambdas in the table do.
    engine::GameObject* hero = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* other = nullptr;
    engine::PositionConstraint* position = nullptr;
    engine::LookAtConstraint* lookAt = nullptr;
};

TEST_F(ConstraintPlayerAssignerTest, SourceZeroOfEachGivenConstraintTakesThePlayerOrTheCamera) {
    struct Case {
        const char* what;
        int positionSources, lookAtSources;
        bool wirePosition, wireLookAt;
        // Lambdas without captures convert to these plain function pointers. They are called after
        // the assigner has run, and a null one means there is no source to look at.
        engine::Transform* (*positionSource)(ConstraintPlayerAssignerTest&);
        engine::Transform* (*lookAtSource)(ConstraintPlayerAssignerTest&);
        int errors;
    } cases[] = {
        {"both", 2, 1, true, true, [](auto& t) { return t.hero->transform(); },
         [](auto& t) { return t.camera->transform(); }, 0},
        {"only a look-at constraint", 2, 1, false, true, [](auto& t) { return t.other; },
         [](auto& t) { return t.camera->transform(); }, 0},
        // A position constraint without a slot is an error line; the look-at is still set.
        {"a position constraint without sources", 0, 1, true, true, nullptr,
         [](auto& t) { return t.camera->transform(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // Each case makes a new Prop, and position and lookAt then point at its constraints.
        Assigner(c.positionSources, c.lookAtSources, c.wirePosition, c.wireLookAt);
        // The assigner fills slot 0 if there is one and never makes a slot, so the count stays as
        // it was built.
        ASSERT_EQ(position->SourceCount(), c.positionSources) << "no source is added";
        if (c.positionSource) {
            EXPECT_EQ(position->GetSource(0).sourceTransform.Get(), c.positionSource(*this));
            // A constraint that was not handed to the assigner keeps its 0.25, even though it sits
            // on the same object.
            EXPECT_EQ(position->GetSource(0).weight, c.wirePosition ? 1.0f : 0.25f);
            EXPECT_EQ(position->GetSource(1).sourceTransform.Get(), other) << "other sources stay";
            EXPECT_EQ(position->GetSource(1).weight, 0.25f);
        }
        ASSERT_EQ(lookAt->SourceCount(), 1);
        EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), c.lookAtSource(*this));
        EXPECT_EQ(lookAt->GetSource(0).weight, 1.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "the position constraint has no source slot"));
        }
    }
}

TEST_F(ConstraintPlayerAssignerTest, WithoutTheHerosObjectTheConstraintIsLeftAsItIs) {
    Hub()->player = nullptr;
    Assigner(1, 1, true, true);
    EXPECT_EQ(position->GetSource(0).sourceTransform.Get(), other);
    // The missing hero stops the position constraint alone; the look-at still gets the camera.
    EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), camera->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no player to point the position constraint at"));
}

// The authoring command binds in edit mode and the bindings are saved with
// the scene: loaded again, the director has them without the binder running.
TEST_F(TimelineBindingsSetupTest, TheSetUpBindingsCommandSavesTheBindingsWithTheScene) {
    // Adds a second scene next to the files from SetUp. The timeline "Three" still comes from the
    // fixture's own assets, and the build list is rewritten so that "Edit" can be loaded.
    WriteContent({
        {"build.json", R"({"scenes": ["Cut", "Edit"]})"},
        {"scenes/Edit.json", R"({"objects": [
            {"id": "refs", "name": "References", "components": [{"type": "SceneObjectsReferenceManager",
                "fields": {"sceneObjects": [{"ref": "bubble"}]}}]},
            {"id": "bubble", "name": "Bubble", "components": [{"type": "DialogDisplay",
                "fields": {"text": {"ref": "text"}, "cloud": {"ref": "cloud"}}}]},
            {"id": "text", "name": "Text", "parent": "bubble", "components": [{"type": "Text"}]},
            {"id": "cloud", "name": "Cloud", "parent": "bubble", "components": [{"type": "Image"}]},
            {"id": "director", "name": "Director", "components": [{"type": "TimelineDirector",
                "fields": {"timeline": {"asset": "Three"}}}]},
            {"id": "setup", "name": "Setup", "active": false, "components": [{"type": "TimelineBindingsSetup",
                "fields": {"playableDirector": {"ref": "director"},
                           "bindingMaps": [{"bindingName": "Extra", "objectIdentifier": "Bubble"}]}}]}
        ]})"},
    });
    {
        // The editing world ends with this block, before the playing world opens the same folder,
        // so the bindings can reach the second world through the saved files alone.
        engine::World editor;
        editor.Assets().Open(contentDir);
        editor.Scenes().OpenBuildList(contentDir);
        // Setup is inactive in this scene. The command therefore works without the object being
        // switched on, and the binder does not run when the scene is loaded below.
        engine::SceneEditor::Outcome outcome =
            engine::SceneEditor::RunCommand(editor, "Edit", "Setup", "SetUpBindings");
        EXPECT_EQ(outcome.componentType, "TimelineBindingsSetup");
    }
    engine::World player;
    player.Assets().Open(contentDir);
    player.Scenes().OpenBuildList(contentDir);
    player.Scenes().LoadNow("Edit", engine::LoadSceneMode::Single);
    auto* saved = player.FindFirstObjectOfType<engine::TimelineDirector>();
    auto* shown = player.FindByName("Bubble")->GetComponent<DialogDisplay>();
    ASSERT_TRUE(saved && shown);
    EXPECT_EQ(saved->GetBinding(saved->CurrentTimeline()->Tracks()[2].get()), shown);
    // One map was given, so one binding is saved, and the two "Dialog" outputs have no entry.
    EXPECT_EQ(saved->bindings.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A cut-scene made at run time (an objective's copy, say) binds to the
// objects of the scene it is made in, and plays on a bubble there.
TEST_F(TimelineBindingsSetupTest, ACopyOfACutsceneTemplateBindsToTheScenesObjectsAndPlays) {
    // The director and the binder sit on the same root object, and the binder's reference to it
    // points inside the template, so each copy has to bind its own director. The name "Bubble" is
    // looked up in the scene.
    WriteContent(
        {{"assets/more.json", R"({"timelines": {"Line": {"tracks": [{"name": "Dialog", "kind": "CustomDialogTrack",
                      "clips": [{"start": 0, "duration": 5, "fields": {"template": {"dialogText": "from a copy"}}}]}]}}})"},
         {"templates/CutCopy.json", R"({"objects": [
                      {"id": "root", "name": "CutCopy", "components": [
                          {"type": "TimelineDirector", "fields": {"timeline": {"asset": "Line"}, "playOnAwake": true}},
                          {"type": "TimelineBindingsSetup", "fields": {"playableDirector": {"ref": "root"},
                              "bindingMaps": [{"bindingName": "Dialog", "objectIdentifier": "Bubble"}]}}]}]})"}});
    // The fixture's world opened its content before these files were written, so a new world is
    // opened to see them.
    engine::World scene;
    scene.Assets().Open(contentDir);
    scene.Scenes().OpenBuildList(contentDir);
    scene.Scenes().LoadNow("Cut", engine::LoadSceneMode::Single);
    auto* shown = scene.FindByName("Bubble")->GetComponent<DialogDisplay>();
    engine::GameObject* copy = scene.Instantiate(*scene.Assets().Template("CutCopy"));
    auto* copied = copy->GetComponent<engine::TimelineDirector>();
    // Binding and starting both have to be done by the time Instantiate returns, before the world
    // has taken a step.
    ASSERT_TRUE(copied && copied->IsPlaying());
    EXPECT_EQ(copied->GetBinding(copied->CurrentTimeline()->Tracks()[0].get()), shown);
    // The first step evaluates the playing timeline and puts the line on the scene's bubble.
    scene.Step(1.0 / 60.0);
    EXPECT_EQ(shown->Text()->GetText(), "FROM A COPY");
    scene.Destroy(copy);
    scene.Step(1.0 / 60.0);
    // The scene gives its Text component no text, so an empty text is the bubble's own coming back
    // once the copy has gone.
    EXPECT_EQ(shown->Text()->GetText(), "");
}
