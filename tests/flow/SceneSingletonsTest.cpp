// The game's scene singletons all follow one rule: the one registered last,
// found again in the loaded scenes once it is destroyed, and nothing carried
// from one world into the next.
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"
#include "game/player/GamePlayCameraHolder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Hides the concrete type behind two functions, one to add the component and one to ask for the
// current instance, so one loop can test unrelated classes.
struct Singleton {
    const char* name;
    std::function<engine::Component*(engine::GameObject&)> add;
    std::function<engine::Component*()> instance;
};

// The cast to the base class lets an instance be compared directly with what Make returned; a null
// instance stays null.
template <class T>
Singleton Of(const char* name) {
    return {name, [](engine::GameObject& g) -> engine::Component* { return g.AddComponent<T>(); },
            [] { return static_cast<engine::Component*>(T::Instance().Get()); }};
}

const std::vector<Singleton>& Singletons() {
    // Built on first use and shared by the tests. It holds functions and names, no components, so
    // it stays valid when a world is replaced.
    static const std::vector<Singleton> all = {Of<LoadingScreen>("LoadingScreen"), Of<ToastsManager>("ToastsManager"),
                                               Of<MenuSystem::MenuManager>("MenuManager"),
                                               Of<AudioPlayer>("AudioPlayer"),
                                               Of<GamePlayCameraHolder>("GamePlayCameraHolder")};
    return all;
}

class SceneSingletonsTest : public testing_support::GameTest {
protected:
    // One frame after each creation, so those that register when they start have.
    engine::Component* Make(const Singleton& s, const char* objectName) {
        engine::Component* c = s.add(*world->CreateGameObject(objectName));
        Frames(1);
        return c;
    }
};

TEST_F(SceneSingletonsTest, TheLastOneWinsAndADestroyedOneIsFoundAgain) {
    for (const auto& s : Singletons()) {
        SCOPED_TRACE(s.name);
        // The old world is destroyed before the next is built. Assigning the new one directly
        // would construct it while the old one was still alive.
        world.reset();
        world = std::make_unique<engine::World>();
        EXPECT_EQ(s.instance(), nullptr);

        engine::Component* older = Make(s, "Older");
        EXPECT_EQ(s.instance(), older);
        engine::Component* newer = Make(s, "Newer");
        EXPECT_EQ(s.instance(), newer);

        // Destroying the newer one must bring back the older, although that one registered earlier
        // and does not start a second time.
        engine::Object::Destroy(newer->gameObject());
        Frames(1);
        EXPECT_EQ(s.instance(), older);

        engine::Object::Destroy(older->gameObject());
        Frames(1);
        EXPECT_EQ(s.instance(), nullptr);
    }
}

// The singletons are all made in one world and confirmed present first, so a null afterwards comes
// from the change of world.
TEST_F(SceneSingletonsTest, ANewWorldStartsWithoutTheOldOnes) {
    for (const auto& s : Singletons()) {
        SCOPED_TRACE(s.name);
        Make(s, "Old");
        ASSERT_NE(s.instance(), nullptr);
    }
    world.reset();
    world = std::make_unique<engine::World>();
    // Gives the new world an object to search through, so the lookup has to come back empty from a
    // world that is not.
    world->CreateGameObject("Plain");
    for (const auto& s : Singletons()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.instance(), nullptr);
    }
}

}  // namespace
