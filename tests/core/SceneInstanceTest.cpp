// Scene singletons: each world keeps its own, the one registered last wins,
// and a destroyed one is found again in the loaded scenes.
#include "CoreTestKit.h"

#include "engine/core/SceneInstance.h"
#include "engine/scene/SceneManager.h"

#include <functional>

namespace coretest {
namespace {

using engine::GameObject;

// Registers itself when it is created, as the game's singletons do.
class Solo : public engine::Component {
    ENGINE_COMPONENT(Solo, engine::Component)

public:
    static engine::Ref<Solo> Instance() { return engine::SceneInstance<Solo>::Get(); }
    void Awake() override { engine::SceneInstance<Solo>::Register(*this); }
};

class SceneInstanceTest : public CoreTest {
protected:
    Solo* MakeSolo(const std::string& name, bool active = true) {
        GameObject* g = Make(name);
        g->SetActive(active);
        return g->AddComponent<Solo>();
    }
    static std::string Who() {
        Solo* s = Solo::Instance().Get();
        return s ? s->gameObject()->Name() : "none";
    }
};

TEST_F(SceneInstanceTest, ReadsAsNoneWithoutOneOrWithoutAWorld) {
    EXPECT_EQ(Who(), "none");
    Make("Plain");
    EXPECT_EQ(Who(), "none");
    MakeSolo("Asleep", false);  // never awake, so never registered; inactive ones are not searched
    EXPECT_EQ(Who(), "none");
    world.reset();
    EXPECT_EQ(Who(), "none");
}

TEST_F(SceneInstanceTest, TheOneCreatedLastWins) {
    Solo* first = MakeSolo("First");
    EXPECT_EQ(Solo::Instance().Get(), first);
    MakeSolo("Second");
    EXPECT_EQ(Who(), "Second");
    world->Instantiate(*first->gameObject())->SetName("Copy");
    EXPECT_EQ(Who(), "Copy");
}

TEST_F(SceneInstanceTest, ADestroyedOneIsReplacedByALiveOneFromTheScenes) {
    MakeSolo("Older");
    Solo* newer = MakeSolo("Newer");
    engine::Object::Destroy(newer->gameObject());
    Frames(1);
    EXPECT_EQ(Who(), "Older");  // found again, and kept

    // The kept one stays even when another, unregistered one comes first in the scene.
    GameObject* quiet = Make("Quiet");
    quiet->SetActive(false);
    quiet->AddComponent<Solo>();
    EXPECT_EQ(Who(), "Older");

    engine::Object::Destroy(world->FindByName("Older"));
    Frames(1);
    EXPECT_EQ(Who(), "none");  // the inactive one is not searched
}

TEST_F(SceneInstanceTest, WorldsOneAfterTheOtherShareNothing) {
    MakeSolo("Old");
    int heard = 0;
    engine::SceneManager::SceneLoaded().Subscribe(&heard, [&heard](engine::Scene&, engine::LoadSceneMode) { ++heard; });
    UseScenes({{"A", R"([{"id": "a", "name": "A1"}])"}});
    engine::SceneManager::LoadScene("A");
    EXPECT_EQ(heard, 1);

    world.reset();
    world = std::make_unique<engine::World>();
    OpenContent();
    EXPECT_EQ(Who(), "none");
    EXPECT_EQ(engine::SceneManager::SceneLoaded().Count(), 0u);
    engine::SceneManager::LoadScene("A");
    EXPECT_EQ(heard, 1);
}

TEST_F(SceneInstanceTest, AComponentRegistersInItsOwnWorld) {
    MakeSolo("Mine");
    auto other = std::make_unique<engine::World>();  // the newest world is current
    EXPECT_EQ(Who(), "none");
    Solo* later = world->CreateGameObject("Later")->AddComponent<Solo>();  // created in the older world
    EXPECT_EQ(Who(), "none");
    other.reset();
    EXPECT_EQ(Solo::Instance().Get(), later);
}

// A search that found no T is remembered until the objects change: every way
// a T can come among the active objects after such a miss must be seen.
TEST_F(SceneInstanceTest, AnInstanceThatAppearsAfterAMissIsFound) {
    struct Case {
        const char* how;
        std::function<void()> before;  // set up, then a miss
        std::function<void()> appear;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"made in code", nothing, [this] { Make("Holder")->AddComponent<Marker>(); }},
        {"added to an object there before", [this] { Make("Holder"); },
         [this] { world->FindByName("Holder")->AddComponent<Marker>(); }},
        {"its object activated",
         [this] {
             GameObject* g = Make("Holder");
             g->SetActive(false);
             g->AddComponent<Marker>();
         },
         [this] { Find("Holder")->SetActive(true); }},
        {"its parent activated",
         [this] {
             GameObject* parent = Make("Parent");
             Make("Holder", parent)->AddComponent<Marker>();
             parent->SetActive(false);
         },
         [this] { Find("Parent")->SetActive(true); }},
        {"taken out from under an inactive parent",
         [this] {
             GameObject* parent = Make("Parent");
             Make("Holder", parent)->AddComponent<Marker>();
             parent->SetActive(false);
         },
         [this] { Find("Holder")->transform()->SetParent(nullptr); }},
        {"copied from under an inactive parent to the top",
         [this] {
             GameObject* parent = Make("Parent");
             Make("Holder", parent)->AddComponent<Marker>();
             parent->SetActive(false);
         },
         [this] { world->Instantiate(*Find("Holder")); }},
        {"loaded with a scene",
         [this] {
             UseScenes({{"Empty", "[]"},
                          {"Held", R"([{"id": "h", "name": "Holder", "components": [{"type": "Marker"}]}])"}});
             engine::SceneManager::LoadScene("Empty");
         },
         [] { engine::SceneManager::LoadScene("Held", engine::LoadSceneMode::Additive); }},
    };
    for (const Case& c : cases) {
        world = std::make_unique<engine::World>();
        c.before();
        EXPECT_FALSE(engine::SceneInstance<Marker>::Get()) << c.how;
        EXPECT_FALSE(engine::SceneInstance<Marker>::Get()) << c.how << ": asked again";
        c.appear();
        Marker* found = engine::SceneInstance<Marker>::Get().Get();
        if (!found) {
            ADD_FAILURE() << c.how << ": not found";
            continue;
        }
        EXPECT_TRUE(found->gameObject()->ActiveInHierarchy()) << c.how;

        // Gone, it reads as none, however often asked, until another comes.
        world->DestroyImmediate(found->gameObject());
        EXPECT_FALSE(engine::SceneInstance<Marker>::Get()) << c.how;
        EXPECT_FALSE(engine::SceneInstance<Marker>::Get()) << c.how;
        Make("Another")->AddComponent<Marker>();
        EXPECT_TRUE(engine::SceneInstance<Marker>::Get()) << c.how;
    }
}

}  // namespace
}  // namespace coretest
