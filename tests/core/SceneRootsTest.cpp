// A scene's root list: creation order kept through every way a root leaves
// or comes back, and the scene unload and world teardown that take many
// roots away at once.
#include "CoreTestKit.h"

#include "engine/scene/SceneManager.h"

#include <functional>

namespace coretest {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Builds roots in the active scene and reads the root list back as one string, so a case can state
// its expected order as plain text.
class SceneRootsTest : public CoreTest {
protected:
    // Five roots R0..R4 in the active scene.
    std::vector<GameObject*> FiveRoots() {
        std::vector<GameObject*> roots;
        for (int i = 0; i < 5; ++i) roots.push_back(Make("R" + std::to_string(i)));
        return roots;
    }
    // Puts a space after each name, the last included, so expected strings end in a space. A root
    // moved to the persistent scene drops out, since the active scene alone is read.
    std::string RootNames() const {
        std::string out;
        for (GameObject* g : SceneManager::GetActiveScene()->RootObjects()) out += g->Name() + " ";
        return out;
    }
};

TEST_F(SceneRootsTest, RootsKeepCreationOrderAsTheyLeaveAndReturn) {
    // One way of changing the list: change receives the five roots in creation order and the
    // world, and roots is the order expected afterwards.
    struct Case {
        const char* what;
        std::function<void(std::vector<GameObject*>&, engine::World&)> change;
        const char* roots;
    };
    const Case cases[] = {
        {"destroy the first", [](auto& r, auto& w) { w.DestroyImmediate(r[0]); }, "R1 R2 R3 R4 "},
        {"destroy a middle one", [](auto& r, auto& w) { w.DestroyImmediate(r[2]); }, "R0 R1 R3 R4 "},
        {"destroy the last", [](auto& r, auto& w) { w.DestroyImmediate(r[4]); }, "R0 R1 R2 R3 "},
        {"destroy every other",
         [](auto& r, auto& w) {
             // The indices refer to the test's own vector, which does not shrink, so r[2] is still
             // R2 after R0 has left the scene's list.
             w.DestroyImmediate(r[0]);
             w.DestroyImmediate(r[2]);
             w.DestroyImmediate(r[4]);
         },
         "R1 R3 "},
        {"parent one under another", [](auto& r, auto&) { r[1]->transform()->SetParent(r[3]->transform()); },
         "R0 R2 R3 R4 "},
        {"a child comes back as the newest root",
         [](auto& r, auto&) {
             r[1]->transform()->SetParent(r[3]->transform());
             // Clearing the parent appends the object at the end instead of restoring its old
             // place, hence R1 after R4.
             r[1]->transform()->SetParent(nullptr);
         },
         "R0 R2 R3 R4 R1 "},
        {"keep one across loads", [](auto& r, auto&) { engine::DontDestroyOnLoad(r[2]); }, "R0 R1 R3 R4 "},
        {"destroy, then make a new one",
         [](auto& r, auto& w) {
             w.DestroyImmediate(r[1]);
             w.CreateGameObject("New");
         },
         "R0 R2 R3 R4 New "},
        {"destroy at the end of the frame", [](auto& r, auto& w) {
             // Destroy is deferred, so a frame has to be stepped before R3 leaves the list.
             engine::Object::Destroy(r[3]);
             w.Step(1.0 / 60.0);
         },
         "R0 R1 R2 R4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps roots left by the previous one out of the list.
        world = std::make_unique<engine::World>();
        auto roots = FiveRoots();
        c.change(roots, *world);
        EXPECT_EQ(RootNames(), c.roots);
        // Each root knows its place in the list.
        const auto& list = SceneManager::GetActiveScene()->RootObjects();
        // The sibling index must follow each removal. With R0 destroyed, for example, R1 has to
        // report 0 and R4 has to report 3.
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    }
}

// Every root is destroyed in creation order, and one that destroys a later
// root from its OnDestroy sees the list without the roots already gone.
TEST_F(SceneRootsTest, UnloadAndTeardownDestroyEveryRootOnceInOrder) {
    UseScenes({{"A", R"([{"id": "a", "name": "A0", "components": [{"type": "LifeRecorder"}]},
                         {"id": "b", "name": "A1", "components": [{"type": "LifeRecorder"}]},
                         {"id": "c", "name": "A2", "components": [{"type": "LifeRecorder"}]},
                         {"id": "d", "name": "A3", "components": [{"type": "LifeRecorder"}]}])"},
               {"B", "[]"}});
    SceneManager::LoadScene("A");
    std::vector<std::string> seen;
    engine::Scene* a = SceneManager::GetSceneByName("A");
    // Reads the root list in the middle of the unload, from within A1's own OnDestroy. A0 has
    // already left it by then, while A1 itself and the later roots are still there, which gives
    // A1, A2, A3.
    Find("A1")->GetComponent<LifeRecorder>()->actions["OnDestroy"] = [&] {
        for (GameObject* g : a->RootObjects()) seen.push_back(g->Name());
    };
    SceneManager::LoadScene("B");
    EXPECT_EQ(Lines("OnDestroy"), (std::vector<std::string>{"A0.OnDestroy", "A1.OnDestroy", "A2.OnDestroy", "A3.OnDestroy"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "A3"}));
    // B is empty, so any object still counted here would be a leftover of A.
    EXPECT_EQ(world->ObjectCount(), 0u);

    // The second half covers teardown of the world itself; clearing the journal keeps the lines of
    // A's objects out of that comparison.
    Journal().clear();
    for (int i = 0; i < 3; ++i) Make("T" + std::to_string(i))->AddComponent<LifeRecorder>();
    // Destroying the world must still call OnDestroy on the live roots, in creation order. The
    // journal outlives the world, so it can be read afterwards.
    world.reset();
    EXPECT_EQ(Lines("OnDestroy"), (std::vector<std::string>{"T0.OnDestroy", "T1.OnDestroy", "T2.OnDestroy"}));
}

}  // namespace
}  // namespace coretest
