/*
 * Runs a spawner over a walkable floor and checks how many copies it makes, when, and where they
 * stand. The fixture builds the floor, its navigation mesh and a prototype, and MakeSpawner
 * returns an inactive spawner whose creation event appends each copy to a shared list. A test
 * finishes the setup, activates the spawner, steps frames of 0.1 s and reads that list.
 */
#include "support/GameFixture.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "game/blocks/ObjectGeneratorInBounds.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

class ObjectGeneratorTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* floor = world->CreateGameObject("Floor");
        // The box is one unit thick and centred at -0.5, so its top face lies at y = 0 and heights
        // above the mesh can be read directly.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        floor->AddComponent<engine::NavMeshWalkable>();
        ASSERT_TRUE(engine::NavMeshSystem::Of(*world).Rebuild());
        prototype = world->CreateGameObject("Ghost");
        // The prototype stands far from the floor, so a copy left at the prototype's place would
        // fail the position checks.
        prototype->transform()->SetPosition({100, 100, 100});
    }

    // A spawner whose area is a box over the floor, made inactive so the test
    // sets it up before its start.
    ObjectGeneratorInBounds* MakeSpawner(const glm::vec3& center, const glm::vec3& size, int count) {
        GameObject* g = world->CreateGameObject("Spawner");
        g->SetActive(false);
        g->transform()->SetPosition(center);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        auto* s = g->AddComponent<ObjectGeneratorInBounds>();
        s->toCreate = prototype;
        s->noOfObjects = count;
        s->onObjectCreated.AddListener([this](GameObject* copy) { made.push_back(copy); });
        return s;
    }

    GameObject* prototype = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(ObjectGeneratorTest, MakesOneCopyAtATimeOnTheMeshOneUnitUp) {
    ObjectGeneratorInBounds* s = MakeSpawner({2, 1, -3}, {6, 2, 6}, 3);
    GameObject* parent = world->CreateGameObject("Enemies");
    s->parentTransform = parent->transform();
    s->gameObject()->SetActive(true);
    Frames(1, 0.1);
    ASSERT_EQ(made.size(), 1u) << "the first at once";
    // Four more frames bring the time since the first copy to 0.4 s, just short of the 0.5 s
    // interval.
    Frames(4, 0.1);
    EXPECT_EQ(made.size(), 1u);
    Frames(1, 0.1);  // 0.5 s after the first
    EXPECT_EQ(made.size(), 2u);
    Frames(10, 0.1);
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* copy : made) {
        const glm::vec3 p = copy->transform()->Position();
        EXPECT_NEAR(p.y, 1.0f, 0.01f) << "one unit above the floor's mesh";
        // The box is 6 wide and centred at x = 2, z = -3, so a copy may lie at most 3 from the
        // centre on each axis.
        EXPECT_LE(std::abs(p.x - 2.0f), 3.0f);
        EXPECT_LE(std::abs(p.z + 3.0f), 3.0f);
        EXPECT_EQ(copy->transform()->Parent(), parent->transform());
        EXPECT_EQ(copy->Name(), "Ghost(Clone)");
    }
    // The test does not fill this list, so its one entry was put there by the spawner itself.
    EXPECT_EQ(s->colliderBounds.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ObjectGeneratorTest, EdgeCasesOfCountAreaAndMesh) {
    // None to make: nothing made, nothing raised.
    MakeSpawner({0, 1, 0}, {2, 2, 2}, 0)->gameObject()->SetActive(true);
    Frames(10, 0.1);
    EXPECT_TRUE(made.empty());

    // No collider: an error and nothing made.
    ObjectGeneratorInBounds* bare = MakeSpawner({0, 1, 0}, {2, 2, 2}, 3);
    engine::Object::Destroy(bare->GetComponent<engine::BoxCollider>());
    // The destroyed collider gets a frame to go away before the spawner is activated and looks for
    // one.
    Frames(1, 0.1);
    bare->gameObject()->SetActive(true);
    Frames(10, 0.1);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "no collider"), 1);

    // An area far from any mesh: a warning, and the copy at the drawn point.
    MakeSpawner({0, 50, 0}, {0.01f, 0.01f, 0.01f}, 1)->gameObject()->SetActive(true);
    Frames(1, 0.1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no walkable mesh"), 1);
    // The drawn point lies within 0.005 of y = 50 and is still raised by one unit, hence 51; the
    // tolerance covers the size of the box.
    EXPECT_NEAR(glm::distance(made[0]->transform()->Position(), glm::vec3(0, 51, 0)), 0.0f, 0.02f);
    EXPECT_FALSE(std::isinf(made[0]->transform()->Position().x));
}

TEST_F(ObjectGeneratorTest, PausedTimeHoldsTheSpawningAndDeactivationEndsIt) {
    ObjectGeneratorInBounds* s = MakeSpawner({0, 1, 0}, {4, 2, 4}, 5);
    s->gameObject()->SetActive(true);
    Frames(1, 0.1);
    engine::Time::SetTimeScale(0.0f);
    // Two seconds of unscaled time pass here, enough for four intervals if the wait ignored the
    // time scale.
    Frames(20, 0.1);
    EXPECT_EQ(made.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    Frames(5, 0.1);
    EXPECT_EQ(made.size(), 2u);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    Frames(30, 0.1);
    EXPECT_EQ(made.size(), 2u) << "the routine ended with the deactivation and does not start again";
}

TEST_F(ObjectGeneratorTest, ColliderIsPickedWithEqualChanceWhateverItsSize) {
    // A count of 0 keeps the spawner's own routine from adding copies, so the list holds just the
    // 400 made by the direct calls below.
    ObjectGeneratorInBounds* s = MakeSpawner({-10, 1, 0}, {1, 1, 1}, 0);
    auto* big = s->gameObject()->AddComponent<engine::BoxCollider>();
    big->isTrigger = true;
    // The centre is relative to the spawner at x = -10, so this box spans x from 6 to 14 while the
    // small one stays near -10. The sign of x therefore tells which collider was picked.
    big->center = {20, 0, 0};
    big->size = {8, 1, 8};
    s->colliderBounds = {s->GetComponent<engine::BoxCollider>(), big};
    s->gameObject()->SetActive(true);
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(s->CreateObject());
    int inBig = 0;
    for (GameObject* copy : made) inBig += copy->transform()->Position().x > 0.0f;
    // An equal choice gives about 200 of 400 with a standard deviation of 10, so the limits lie
    // four deviations out. A choice weighted by volume, 64 to 1, would give about 394.
    EXPECT_GT(inBig, 160);
    EXPECT_LT(inBig, 240);
}

}  // namespace
