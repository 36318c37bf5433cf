// The scene manager: single and additive loads, synchronous and asynchronous,
// persistent objects and the loaded-scene query.
#include "CoreTestKit.h"

#include "engine/scene/SceneManager.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using Lines_t = std::vector<std::string>;

// Gives the tests three scenes to load. Objects carrying a LifeRecorder write their lifecycle
// calls to the journal, which is how the order of unloading and waking is observed.
class SceneManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Build indices follow the order of this list, so A is 0, B is 1 and C is 2. Kept names
        // keeper as its parent and is therefore not a root, while A2 has no component and leaves
        // no journal lines.
        UseScenes({{"A", R"([
                       {"id": "a", "name": "A1", "components": [{"type": "LifeRecorder"}]},
                       {"id": "keeper", "name": "Keeper", "components": [{"type": "LifeRecorder"}]},
                       {"id": "kept", "name": "Kept", "parent": "keeper", "components": [{"type": "LifeRecorder"}]},
                       {"id": "a2", "name": "A2"}])"},
                   {"B", R"([{"id": "b", "name": "B1", "components": [{"type": "LifeRecorder"}]}])"},
                   {"C", R"([{"id": "c", "name": "C1", "components": [{"type": "LifeRecorder"}]}])"}});
    }
};

TEST_F(SceneManagerTest, TheLoadedSceneQueryFollowsSingleAndAdditiveLoads) {
    EXPECT_EQ(world->Scenes().BuildList(), (Lines_t{"A", "B", "C"}));
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    // Asserted rather than expected, because the next lines dereference the scenes at index 0 and
    // 1.
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->Name(), "A");
    EXPECT_EQ(SceneManager::GetSceneAt(1)->Name(), "B");
    EXPECT_EQ(SceneManager::GetSceneAt(2), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("B")->BuildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");  // an additive load leaves the active scene
    EXPECT_TRUE(SceneManager::IsSceneLoaded("B"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("C"));
    EXPECT_EQ(SceneManager::GetSceneByName("C"), nullptr);
    std::string roots;
    for (GameObject* g : SceneManager::GetSceneByName("A")->RootObjects()) roots += g->Name() + " ";
    // Kept is missing because it is Keeper's child; the three roots come in the order the scene
    // data lists them.
    EXPECT_EQ(roots, "A1 Keeper A2 ");
    EXPECT_EQ(Find("B1")->GetScene(), SceneManager::GetSceneByName("B"));

    // Without a mode argument the load is single, so it replaces A and B together and C becomes
    // the active scene.
    SceneManager::LoadScene("C");
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "C");
    EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
    EXPECT_EQ(Find("A1"), nullptr);
    EXPECT_EQ(Find("B1"), nullptr);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoad) {
    SceneManager::LoadScene("A");
    GameObject* keeper = Find("Keeper");
    engine::DontDestroyOnLoad(keeper);
    // The refused call still leaves Kept in the persistent scene, since it travels there with its
    // parent Keeper.
    engine::DontDestroyOnLoad(Find("Kept"));  // not a root: refused
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "root"), 1);
    EXPECT_EQ(keeper->GetScene(), world->Scenes().PersistentScene());
    EXPECT_EQ(Find("Kept")->GetScene(), world->Scenes().PersistentScene());
    // Drops the lines noted while A was loading, so the next comparison covers the change to B
    // alone.
    Journal().clear();

    SceneManager::LoadScene("B");
    // The old scene is torn down before the new one wakes. Keeper and Kept record too, so their
    // absence shows that a persistent object is neither disabled nor destroyed by the load.
    EXPECT_EQ(Journal(), (Lines_t{"A1.OnDisable", "A1.OnDestroy", "B1.Awake", "B1.OnEnable"}));
    // Compares pointers: the very same object must survive, not a copy with the same name.
    EXPECT_EQ(Find("Keeper"), keeper);
    EXPECT_NE(Find("Kept"), nullptr);
    EXPECT_EQ(engine::FindFirstObjectOfType<LifeRecorder>()->Name(), "B1");  // loaded scenes before the persistent ones
    // The three are B1, Keeper and Kept; A1 went with its scene and A2 never had a recorder.
    EXPECT_EQ(engine::FindObjectsOfType<LifeRecorder>().size(), 3u);
    EXPECT_EQ(SceneManager::SceneCount(), 1);  // the persistent objects' scene is not counted
    SceneManager::LoadScene("C");
    EXPECT_EQ(Find("Keeper"), keeper);
}

TEST_F(SceneManagerTest, ALoadAskedForInAFrameHappensInThatFramesSceneLoadPhase) {
    SceneManager::LoadScene("A");
    auto* r = Make("R")->AddComponent<Recorder>();
    r->actions["Update"] = [&] {
        // A load requested during a frame is queued, so the query on the next line still answers
        // false. The LateUpdate hook of the same frame then finds B loaded, which places the load
        // between the two phases.
        SceneManager::LoadScene("B", LoadSceneMode::Additive);
        Note(SceneManager::IsSceneLoaded("B") ? "loaded at once" : "waiting");
    };
    r->actions["LateUpdate"] = [&] {
        Note(SceneManager::IsSceneLoaded("B") ? "loaded by LateUpdate" : "not loaded by LateUpdate");
        r->actions.clear();
    };
    Frames(1);
    EXPECT_EQ(Lines("load"), (Lines_t{"loaded by LateUpdate"}));
    EXPECT_EQ(Lines("wait"), (Lines_t{"waiting"}));
}

TEST_F(SceneManagerTest, AnAsyncLoadRisesToNinetyPercentThenCompletes) {
    SceneManager::LoadScene("A");
    std::vector<std::pair<std::string, LoadSceneMode>> raised;
    int token = 0;
    // Collects each raise in a list, so the comparison near the end catches a second raise as well
    // as a missing one.
    SceneManager::SceneLoaded().Subscribe(&token,
                                          [&](engine::Scene& s, LoadSceneMode m) { raised.emplace_back(s.Name(), m); });
    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    std::uint64_t resumedAt = 0;
    bool loadedWhenResumed = false;
    // The coroutine gets its state through parameters, not captures. The lambda is a temporary
    // that dies with this statement, while the coroutine frame keeps its own copies of the
    // parameters across the wait.
    Find("A1")->GetComponent<LifeRecorder>()->StartCoroutine(
        [](std::shared_ptr<engine::AsyncOperation> o, std::uint64_t* at, bool* loaded) -> engine::Routine {
            co_await o;
            *at = engine::Time::FrameCount();
            *loaded = SceneManager::IsSceneLoaded("B");
        }(op, &resumedAt, &loadedWhenResumed));

    std::vector<float> progress{op->Progress()};
    int frames = 0;
    // The limit of 100 frames stops a load that never completes from hanging the test; the
    // assertion after the loop then reports it.
    while (!op->IsDone() && frames < 100) {
        EXPECT_FALSE(SceneManager::IsSceneLoaded("B"));
        Frames(1);
        ++frames;
        // Leaves out the final 1.0, so the last entry is the highest value seen while the load was
        // still pending, 0.9.
        if (!op->IsDone()) progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_GE(frames, 2);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(op->Failed());
    EXPECT_TRUE(SceneManager::IsSceneLoaded("B"));
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, LoadSceneMode>>{{"B", LoadSceneMode::Additive}}));
    // One more frame gives the waiting coroutine time to resume. Frames have already run by then,
    // so a resumedAt of 0 can only mean that it never did.
    Frames(1);
    EXPECT_NE(resumedAt, 0u);
    EXPECT_TRUE(loadedWhenResumed);
}

TEST_F(SceneManagerTest, LoadingASceneNotInTheBuildListIsAnErrorLine) {
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nowhere"), 1);
    // A single load that fails must not unload what is there: A stays.
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Frames(10);
    // The failed operation still finishes, so code that polls IsDone does not wait forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(SceneManager::IsSceneLoaded("A"));
}

}  // namespace
}  // namespace coretest
