// The object model's lifecycle: creation order, activation, Start, the frame
// order, destruction and handles, exceptions in callbacks, and finding objects.
#include "CoreTestKit.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace coretest {

// Looks for a Marker from its Awake: every active object of the scene must be
// findable then, with its fields already read, awake or not.
class Seeker : public engine::Component {
    ENGINE_COMPONENT(Seeker, engine::Component)

public:
    void Awake() override {
        // Asks without the flag for inactive objects, so a Marker on an inactive one is passed
        // over.
        auto* m = engine::FindFirstObjectOfType<Marker>();
        Note(m ? "found " + std::to_string(m->id) : std::string("found none"));
    }
};

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

class ObjectModelTest : public CoreTest {
protected:
    // Scene text creates components by type name, so Seeker has to be registered before a scene
    // that mentions it is loaded. The override replaces the base version, hence the explicit call
    // to it.
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<Seeker>();
    }

    // The journal lines of one object, fixed steps left out (their count
    // depends on the frame length, not on the rule under test).
    static std::vector<std::string> Of(const std::string& who) {
        // The search is pinned to position 0, so only lines that begin with the name count. The
        // dot after it keeps "Orig" from also collecting the lines of "Orig(Clone)".
        std::vector<std::string> out;
        for (const auto& line : Journal())
            if (line.rfind(who + ".", 0) == 0 && line.find("FixedUpdate") == std::string::npos) out.push_back(line);
        return out;
    }
    // Gives the first place where the line stands, or the journal's size when it is absent. A
    // missing line thus seems to come after all others, so callers also compare an index with the
    // size.
    static std::ptrdiff_t IndexOf(const std::string& line) {
        auto& j = Journal();
        return std::find(j.begin(), j.end(), line) - j.begin();
    }
};

using Lines_t = std::vector<std::string>;

TEST_F(ObjectModelTest, SceneObjectsCarryNameTagLayerAndActivityThroughTheHierarchy) {
    // Three levels, with the inactive object in the middle and a disabled component at the bottom,
    // so each of the flags read below can differ from the others.
    UseScenes({{"S", R"([
        {"id": "root", "name": "Root", "tag": "Player", "layer": 8},
        {"id": "off", "name": "Off", "parent": "root", "active": false},
        {"id": "under", "name": "Under", "parent": "off", "components": [{"type": "Marker", "enabled": false}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    GameObject* root = Find("Root");
    GameObject* off = Find("Off");
    GameObject* under = Find("Under");
    // The pointers are used right away, so a failed lookup has to end the test here.
    ASSERT_TRUE(root && off && under);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_TRUE(root->CompareTag("Player"));
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_EQ(under->Path(), "Root/Off/Under");

    auto* marker = under->GetComponent<Marker>();
    struct State {
        bool offSelf, offHier, underSelf, underHier, enabled, activeAndEnabled;
    };
    // Reads all the flags afresh on each call, so one expectation can be repeated after each
    // change.
    auto state = [&] {
        return State{off->ActiveSelf(),          off->ActiveInHierarchy(), under->ActiveSelf(),
                     under->ActiveInHierarchy(), marker->Enabled(),        marker->IsActiveAndEnabled()};
    };
    auto expect = [&](State want, const char* when) {
        State s = state();
        EXPECT_EQ(s.offSelf, want.offSelf) << when;
        EXPECT_EQ(s.offHier, want.offHier) << when;
        EXPECT_EQ(s.underSelf, want.underSelf) << when;
        EXPECT_EQ(s.underHier, want.underHier) << when;
        EXPECT_EQ(s.enabled, want.enabled) << when;
        EXPECT_EQ(s.activeAndEnabled, want.activeAndEnabled) << when;
    };
    // Under is active by its own flag yet inactive in the hierarchy, because its parent is off.
    expect({false, false, true, false, false, false}, "as loaded");
    off->SetActive(true);
    // Activating the parent does not touch the component's own flag, so the marker stays disabled.
    expect({true, true, true, true, false, false}, "parent activated");
    marker->SetEnabled(true);
    expect({true, true, true, true, true, true}, "component enabled");
    root->SetActive(false);
    // Only the values that depend on the hierarchy fall. The own flags of Off, Under and the
    // marker stay as they were.
    expect({true, false, true, false, true, false}, "grandparent deactivated");

    GameObject* made = Make("Made");
    EXPECT_EQ(made->Tag(), "Untagged");
    EXPECT_EQ(made->Layer(), 0);
    EXPECT_TRUE(made->ActiveInHierarchy());
}

TEST_F(ObjectModelTest, LoadingAwakensObjectByObjectInFileOrderAndComponentByComponent) {
    // A has two recorders, told apart by their labels; a recorder without a label writes the
    // object's name. B is a child of A but listed after C, which separates file order from
    // hierarchy order.
    UseScenes({{"S", R"([
        {"id": "a", "name": "A", "components": [
            {"type": "LifeRecorder", "fields": {"label": "A1"}},
            {"type": "LifeRecorder", "fields": {"label": "A2"}}]},
        {"id": "c", "name": "C", "components": [{"type": "LifeRecorder"}]},
        {"id": "b", "name": "B", "parent": "a", "components": [{"type": "LifeRecorder", "enabled": false}]},
        {"id": "off", "name": "Off", "active": false, "components": [{"type": "LifeRecorder"}]},
        {"id": "offChild", "name": "OffChild", "parent": "off", "components": [{"type": "LifeRecorder"}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    // File order, not hierarchy order: C before A's child B. A disabled
    // component is awake but not enabled; inactive objects are left alone.
    EXPECT_EQ(Journal(),
              (Lines_t{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "C.Awake", "C.OnEnable", "B.Awake"}));

    // Drops the lines of the load, so the next comparison sees only what SetActive causes.
    Journal().clear();
    Find("Off")->SetActive(true);  // activated for the first time: Awake now, inside the call
    EXPECT_EQ(Journal(), (Lines_t{"Off.Awake", "Off.OnEnable", "OffChild.Awake", "OffChild.OnEnable"}));
    Journal().clear();
    Find("Off")->SetActive(false);
    Find("Off")->SetActive(true);  // the second time: no second Awake
    // Parent before child holds for switching off as well as for switching on.
    EXPECT_EQ(Journal(), (Lines_t{"Off.OnDisable", "OffChild.OnDisable", "Off.OnEnable", "OffChild.OnEnable"}));
}

TEST_F(ObjectModelTest, AChildListedBeforeItsParentIsActiveAndAwakeInFileOrder) {
    // The parent is named before it has been described. Early can only count as active if the
    // links between all objects are made before the first Awake, and it still wakes ahead of its
    // parent.
    UseScenes({{"S", R"([
        {"id": "early", "name": "Early", "parent": "late", "components": [{"type": "LifeRecorder"}]},
        {"id": "late", "name": "Late", "components": [{"type": "LifeRecorder"}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    EXPECT_TRUE(Find("Early")->ActiveInHierarchy());
    EXPECT_EQ(Journal(), (Lines_t{"Early.Awake", "Early.OnEnable", "Late.Awake", "Late.OnEnable"}));
}

TEST_F(ObjectModelTest, AwakeFindsLaterActiveObjectsWithTheirFieldsRead) {
    UseScenes({{"S", R"([
        {"id": "seeker", "components": [{"type": "Seeker"}]},
        {"id": "hidden", "active": false, "components": [{"type": "Marker", "fields": {"id": 1}}]},
        {"id": "later", "components": [{"type": "Marker", "fields": {"id": 2}}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    // The hidden Marker comes first in the file but is inactive, so it is skipped. Getting the id
    // 2 shows that fields of later objects are read before any Awake runs.
    EXPECT_EQ(Journal(), (Lines_t{"found 2"}));
}

TEST_F(ObjectModelTest, StartRunsJustBeforeTheFirstUpdateOnlyWhileEnabledAndActive) {
    // Four ways into the first frame: R is left alone, D has its component disabled after Awake, H
    // has its object deactivated after Awake, and F gets its component while already inactive.
    Make("R")->AddComponent<Recorder>();
    auto* d = Make("D")->AddComponent<Recorder>();
    d->SetEnabled(false);
    GameObject* h = Make("H");
    h->AddComponent<Recorder>();
    h->SetActive(false);
    GameObject* f = Make("F");
    f->SetActive(false);
    f->AddComponent<Recorder>();  // on an inactive object: not awake yet
    EXPECT_TRUE(Of("F").empty());

    Frames(2);
    EXPECT_EQ(Of("R"),
              (Lines_t{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate", "R.Update", "R.LateUpdate"}));
    // Neither D nor H may get a Start in these frames, although both are awake.
    EXPECT_EQ(Of("D"), (Lines_t{"D.Awake", "D.OnEnable", "D.OnDisable"}));
    EXPECT_EQ(Of("H"), (Lines_t{"H.Awake", "H.OnEnable", "H.OnDisable"}));

    Journal().clear();
    // D and H were awake before and only get OnEnable here; F wakes for the first time.
    d->SetEnabled(true);
    h->SetActive(true);
    f->SetActive(true);
    EXPECT_EQ(Of("F"), (Lines_t{"F.Awake", "F.OnEnable"}));  // inside the call
    Frames(1);
    // The owed Start comes in the next frame, ahead of Update, and Awake is not repeated.
    for (const char* who : {"D", "H"})
        EXPECT_EQ(Of(who), (Lines_t{std::string(who) + ".OnEnable", std::string(who) + ".Start",
                                    std::string(who) + ".Update", std::string(who) + ".LateUpdate"}));
    EXPECT_EQ(Of("F"), (Lines_t{"F.Awake", "F.OnEnable", "F.Start", "F.Update", "F.LateUpdate"}));

    // Disabled before its first frame and enabled later: Start waits for it.
    Journal().clear();
    // The same rule with frames passing in between: three frames while disabled neither run Start
    // nor use it up.
    auto* late = Make("L")->AddComponent<Recorder>();
    late->SetEnabled(false);
    Frames(3);
    late->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Of("L"),
              (Lines_t{"L.Awake", "L.OnEnable", "L.OnDisable", "L.OnEnable", "L.Start", "L.Update", "L.LateUpdate"}));
}

TEST_F(ObjectModelTest, InstantiateAwakensInsideTheCallAndStartsOnTheNextFrame) {
    GameObject* original = Make("Orig");
    original->AddComponent<Recorder>();
    auto* spawner = Make("R")->AddComponent<Recorder>();
    // The clone is made in the middle of an Update, so its lines must stand directly after
    // R.Update if Awake and OnEnable run inside the call.
    spawner->actions["Update"] = [&] {
        world->Instantiate(*original);
        spawner->actions.clear();
    };
    Frames(1);
    std::ptrdiff_t update = IndexOf("R.Update");
    // Guards the two reads below. If R.Update were missing, IndexOf would give the size and this
    // would fail as well.
    ASSERT_LT(update + 2, static_cast<std::ptrdiff_t>(Journal().size()));
    EXPECT_EQ(Journal()[update + 1], "Orig(Clone).Awake");
    EXPECT_EQ(Journal()[update + 2], "Orig(Clone).OnEnable");
    EXPECT_EQ(Lines("Clone").size(), 2u);  // no Start, Update or LateUpdate in the frame it was made

    Journal().clear();
    Frames(1);
    // Start, Update and LateUpdate all fall in the frame after the one that made the clone.
    EXPECT_EQ(Lines("Clone"), (Lines_t{"Orig(Clone).Start", "Orig(Clone).Update", "Orig(Clone).LateUpdate"}));
}

TEST_F(ObjectModelTest, TheFrameRunsItsPhasesInOrder) {
    UseScenes({{"Main", "[]"},
               {"Extra", R"([{"id": "loaded", "name": "Loaded", "components": [{"type": "LifeRecorder"}]}])"}});
    world->Scenes().LoadNow("Main", engine::LoadSceneMode::Single);
    auto* r = Make("R")->AddComponent<Recorder>();
    Make("Doomed")->AddComponent<LifeRecorder>();
    const double dt = 0.04;  // two fixed steps a frame
    // Takes R through its Start, so that only N has one pending in the frame under test.
    world->Step(dt);

    Journal().clear();
    Make("N")->AddComponent<Recorder>();  // to be started in the next frame
    // The component is passed as a parameter instead of being captured. A coroutine keeps its
    // parameters in its own frame, whereas captures live in the lambda object, which is gone at
    // the end of this statement while the routine is still waiting.
    r->StartCoroutine([](Recorder* self) -> engine::Routine {
        co_await engine::WaitForFrame{};
        Note(self->Name() + ".routine");
    }(r));
    // A delay of zero does not mean at once: the call waits for its place in the next frame, after
    // the routines.
    r->Invoke("Mark", 0.0f);
    // Both requests are made during Update but carried out later in the frame: the scene is loaded
    // before LateUpdate, and the object is destroyed after it.
    r->actions["Update"] = [&] {
        engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
        engine::Object::Destroy(Find("Doomed"));
        r->actions.clear();
    };
    // Also removes the Awake and OnEnable lines that making N has just written.
    Journal().clear();
    world->Step(dt);
    // The whole journal is compared, so an extra or missing line fails too. N has no FixedUpdate
    // lines because the fixed steps come before its Start.
    EXPECT_EQ(Journal(), (Lines_t{"R.FixedUpdate", "R.FixedUpdate",           // fixed steps of scaled time
                                  "N.Start",                                  // pending Starts
                                  "R.Update", "N.Update",                     // Update
                                  "R.routine",                                // routines whose wait is over
                                  "R.Mark",                                   // timed invokes
                                  "Loaded.Awake", "Loaded.OnEnable",          // scene loads
                                  "R.LateUpdate", "N.LateUpdate",             // LateUpdate
                                  "Doomed.OnDisable", "Doomed.OnDestroy"}));  // end of frame
}

TEST_F(ObjectModelTest, DestroyWaitsForTheEndOfTheFrameThenEveryHandleReadsAsNone) {
    GameObject* doomed = Make("Doomed");
    doomed->AddComponent<LifeRecorder>();
    auto* marker = doomed->AddComponent<Marker>();
    GameObject* child = Make("Child", doomed);
    child->AddComponent<LifeRecorder>();
    // Handles to the object, its child, a component and the child's transform, all taken while
    // they are alive, to show that destroying the one parent empties each of them.
    Ref<GameObject> doomedRef(doomed), childRef(child);
    Ref<Marker> markerRef(marker);
    Ref<engine::Transform> childTransform(child->transform());
    auto* r = Make("R")->AddComponent<Recorder>();
    r->actions["Update"] = [&] {
        engine::Object::Destroy(doomed);
        // Still there for the rest of the frame.
        Note(doomedRef && childRef && markerRef ? "R.still there" : "R.gone");
        r->actions.clear();
    };
    // Counted with Doomed, Child and R in the world. Two objects go, so the count must fall by
    // exactly 2, however many components they carried.
    std::size_t before = world->ObjectCount();
    Frames(1);

    auto at = [&](const char* line) { return IndexOf(line); };
    EXPECT_LT(at("R.Update"), at("R.still there"));
    for (const char* who : {"Doomed", "Child"}) {
        std::string name(who);
        EXPECT_LT(at("R.LateUpdate"), at((name + ".OnDisable").c_str())) << who;
        EXPECT_LT(at((name + ".OnDisable").c_str()), at((name + ".OnDestroy").c_str())) << who;
        // IndexOf gives the size for a missing line, so this last bound proves that OnDestroy was
        // written, and through the comparison above that OnDisable was too.
        EXPECT_LT(at((name + ".OnDestroy").c_str()), static_cast<std::ptrdiff_t>(Journal().size())) << who;
    }
    EXPECT_TRUE(doomedRef.IsNone());
    EXPECT_TRUE(childRef.IsNone());
    EXPECT_TRUE(markerRef.IsNone());
    EXPECT_TRUE(childTransform.IsNone());
    EXPECT_TRUE(doomedRef.WasDestroyed());
    EXPECT_FALSE(Ref<GameObject>().WasDestroyed());  // never set is none, not destroyed
    // Use through a dead handle ends in an exception that can be caught, not in a read of freed
    // memory.
    EXPECT_THROW(doomedRef->Name(), engine::MissingReferenceError);
    EXPECT_EQ(world->ObjectCount(), before - 2);
    EXPECT_EQ(world->FindByName("Child"), nullptr);
}

TEST_F(ObjectModelTest, DestroyingAComponentLeavesItsObjectAndTheOtherComponents) {
    GameObject* g = Make("G");
    auto* first = g->AddComponent<LifeRecorder>();
    auto* marker = g->AddComponent<Marker>();
    Ref<LifeRecorder> firstRef(first);
    engine::Object::Destroy(first);
    // The mark is set at once and only on the component passed in; the removal itself waits for
    // the end of the frame.
    EXPECT_TRUE(first->IsPendingDestroy());
    EXPECT_FALSE(marker->IsPendingDestroy());
    EXPECT_TRUE(firstRef);  // until the end of the frame
    Frames(1);
    EXPECT_TRUE(firstRef.IsNone());
    EXPECT_EQ(g->GetComponent<LifeRecorder>(), nullptr);
    // The same Marker as before, not a new one in its place.
    EXPECT_EQ(g->GetComponent<Marker>(), marker);
    EXPECT_EQ(Of("G"), (Lines_t{"G.Awake", "G.OnEnable", "G.OnDisable", "G.OnDestroy"}));
}

TEST_F(ObjectModelTest, AComponentIsPendingDestructionWhenItOrAnAncestorIsMarked) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    GameObject* other = Make("O");
    // Only the parent will be marked, so a true answer for this component has to come from looking
    // up the hierarchy. The one on O, outside that branch, serves as the control.
    auto* inChild = child->AddComponent<Marker>();
    auto* inOther = other->AddComponent<Marker>();
    engine::Object::Destroy(parent);
    EXPECT_TRUE(inChild->IsPendingDestroy());
    EXPECT_FALSE(inOther->IsPendingDestroy());
    // Pending is not yet gone: a handle stays good until the frame ends.
    EXPECT_TRUE(Ref<Marker>(inChild));
    Frames(1);
    EXPECT_EQ(Find("C"), nullptr);
    EXPECT_NE(Find("O"), nullptr);
}

TEST_F(ObjectModelTest, DestroyAfterADelayGoesAtTheEndOfTheFrameTheDelayEnds) {
    GameObject* g = Make("G");
    g->AddComponent<LifeRecorder>();
    Ref<GameObject> ref(g);
    engine::Object::Destroy(g, 0.5f);
    // Four frames of 0.1 s bring the time to 0.4, short of the delay of 0.5. The fifth reaches it,
    // and the object is gone when that Step returns.
    for (int frame = 1; frame <= 4; ++frame) {
        world->Step(0.1);
        EXPECT_TRUE(ref) << "frame " << frame;
    }
    world->Step(0.1);
    EXPECT_TRUE(ref.IsNone());
    // The delayed path runs OnDestroy too, and only once.
    EXPECT_EQ(Lines("OnDestroy"), (Lines_t{"G.OnDestroy"}));
}

TEST_F(ObjectModelTest, ApplicationFocusReachesEnabledComponentsOfActiveObjects) {
    Make("A")->AddComponent<LifeRecorder>();
    // B fails the test by its component and C by its object, so each condition is tried on its
    // own.
    Make("B")->AddComponent<LifeRecorder>()->SetEnabled(false);
    GameObject* c = Make("C");
    c->AddComponent<LifeRecorder>();
    c->SetActive(false);
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    EXPECT_EQ(Lines("Focus"), (Lines_t{"A.Focus(false)", "A.Focus(true)"}));
}

// Every callback the loop makes, each throwing in turn: the error is logged
// with the component as context and the frames go on, for the thrower too.
TEST_F(ObjectModelTest, AThrowingCallbackIsLoggedWithTheComponentAndTheLoopGoesOn) {
    struct Case {
        const char* callback;
        bool standard;  // a std::exception, or something else
    };
    // The cases with false throw an int, which a handler for std::exception alone would let
    // through.
    const Case cases[] = {{"Awake", true},      {"OnEnable", true},    {"Start", true},     {"Update", true},
                          {"LateUpdate", true}, {"FixedUpdate", true}, {"OnDisable", true}, {"OnDestroy", true},
                          {"Mark", true},       {"Update", false},     {"Awake", false},    {"Mark", false},
                          {"OnDestroy", false}};
    // Each round makes its own pair of objects and empties log and journal, so the counts below
    // belong to one case.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.callback) + (k.standard ? "" : " (not a std::exception)"));
        log.Clear();
        Journal().clear();
        auto* bystander = Make("B")->AddComponent<Recorder>();
        GameObject* t = Make("T");
        // Inactive before the component is added, so that Awake and OnEnable wait until the
        // throwing action is in place. On an active object they would already have run.
        t->SetActive(false);
        auto* thrower = t->AddComponent<Recorder>();
        std::string what = std::string(k.callback) + " broke";
        bool standard = k.standard;
        thrower->actions[k.callback] = [what, standard] {
            if (standard) throw std::runtime_error(what);
            throw 42;
        };
        // Covers a whole life: waking, the timed call, three frames, and destruction at the end of
        // a fourth. Whichever callback throws, nothing may escape to the caller.
        EXPECT_NO_THROW({
            t->SetActive(true);
            thrower->Invoke("Mark", 0.0f);
            Frames(3);
            engine::Object::Destroy(t);
            Frames(1);
        });
        // Awake, OnEnable and Start once each, then Update and LateUpdate in four frames: 3 + 4 *
        // 2 = 11 lines, with fixed steps left out by Of.
        EXPECT_EQ(Of("B").size(), 3u + 4u * 2u) << "the bystander missed frames";
        ASSERT_FALSE(log.Entries().empty());
        bool found = false;
        // Looks for a fitting entry anywhere in the log, because a callback that throws in each
        // frame leaves several. Something other than a std::exception has no text of its own and
        // is logged as unknown.
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error && e.context == "T (Recorder)" &&
                e.message.find(standard ? what : std::string("unknown exception")) != std::string::npos)
                found = true;
        EXPECT_TRUE(found);
        if (std::string(k.callback) == "Update") {
            // Three frames plus the one in which it is destroyed, since destruction waits for that
            // frame's end. Throwing does not disable the component.
            EXPECT_EQ(Lines("T.Update").size(), 4u);  // again every frame it lived
        }
        // Takes the bystander away before the next round makes another B; the extra frame is
        // needed for the removal to happen.
        engine::Object::Destroy(bystander->gameObject());
        Frames(1);
    }
}

TEST_F(ObjectModelTest, GoingThroughADeadHandleInACallbackIsLoggedLikeAnyThrow) {
    GameObject* target = Make("Target");
    Ref<GameObject> ref(target);
    engine::Object::Destroy(target);
    Frames(1);
    auto* r = Make("R")->AddComponent<Recorder>();
    // The handle throws before Note is reached, so the action writes nothing to the journal and
    // the log alone shows what happened.
    r->actions["Update"] = [&] { Note(ref->Name()); };
    Frames(2);
    // One error for each of the two frames, and below one LateUpdate for each: a failed Update
    // does not cost the component the rest of its frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "destroyed"), 2);
    EXPECT_EQ(Lines("R.LateUpdate").size(), 2u);
}

TEST_F(ObjectModelTest, FindsComponentsInTheLoadedScenesInChildrenAndInParents) {
    // Marker 1 sits on an inactive object, 2 on an active one and 3 in the second scene. Leaf has
    // no Marker, so a search upward from it has to reach its parent.
    UseScenes({{"A", R"([
        {"id": "root", "name": "Root"},
        {"id": "off", "name": "Off", "parent": "root", "active": false,
         "components": [{"type": "Marker", "fields": {"id": 1}}]},
        {"id": "on", "name": "On", "parent": "root", "components": [{"type": "Marker", "fields": {"id": 2}}]},
        {"id": "leaf", "name": "Leaf", "parent": "on", "components": [{"type": "LifeRecorder"}]}
    ])"},
               {"B", R"([{"id": "x", "name": "X", "components": [{"type": "Marker", "fields": {"id": 3}}]}])"}});
    world->Scenes().LoadNow("A", engine::LoadSceneMode::Single);
    world->Scenes().LoadNow("B", engine::LoadSceneMode::Additive);
    auto ids = [](const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->id);
        return out;
    };
    // Gives -1 for no component, so a failed search shows as a wrong number and not as a crash.
    auto id = [](const Marker* m) { return m ? m->id : -1; };

    // The plain search skips inactive objects and finds 2; with true it takes them in and finds 1,
    // which comes earlier in the file.
    EXPECT_EQ(id(engine::FindFirstObjectOfType<Marker>()), 2);
    EXPECT_EQ(id(engine::FindFirstObjectOfType<Marker>(true)), 1);
    EXPECT_EQ(ids(engine::FindObjectsOfType<Marker>()), (std::vector<int>{2, 3}));
    // Results follow the order in which the scenes were loaded, and within a scene the order of
    // the file.
    EXPECT_EQ(ids(engine::FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3}));

    GameObject* root = Find("Root");
    GameObject* leaf = Find("Leaf");
    // The search in children applies the same rule to inactive objects but stays below Root, so 3
    // is never among its results.
    EXPECT_EQ(id(root->GetComponentInChildren<Marker>()), 2);
    EXPECT_EQ(id(root->GetComponentInChildren<Marker>(true)), 1);
    EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2}));
    EXPECT_EQ(id(leaf->GetComponentInParent<Marker>()), 2);
    EXPECT_EQ(leaf->GetComponentInParent<LifeRecorder>(), leaf->GetComponent<LifeRecorder>());  // itself first
    // Looks at Root and upward only; the Markers below it do not count.
    EXPECT_EQ(root->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(id(leaf->GetComponent<LifeRecorder>()->GetComponentInParent<Marker>()), 2);

    // Takes Leaf and Marker 2 along. Marker 1 is still there but inactive, so the first one found
    // is now in the second scene.
    engine::Object::Destroy(Find("On"));
    Frames(1);
    EXPECT_EQ(id(engine::FindFirstObjectOfType<Marker>()), 3);
}

}  // namespace
}  // namespace coretest
