// The enemy test scene, left to itself: the guard patrols, the
// lantern at the east end of its route frightens it back, the roamer roams
// its area, and nobody is caught while the hero stays away.
#include "support/GameFixture.h"
#include "support/TestScenes.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/enemies/RandomNavMeshAgent.h"
#include "game/enemies/WaypointPatrol.h"

namespace {

class EnemyPatrolSceneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The shipped content and the test scenes, with the enemy test scene as its only scene.
        WriteContent({});
        testing_support::CopyContentWithTestScenes(contentDir);
        WriteContent({{"build.json", R"({"scenes": ["EnemyPatrol"]})"}});
        OpenContent();
        world->Scenes().LoadNow("EnemyPatrol", engine::LoadSceneMode::Single);
    }
    template <class T>
    T* Find(const char* name) {
        for (T* c : world->FindObjectsOfType<T>())
            if (c->gameObject()->Name() == name) return c;
        return nullptr;
    }
};

TEST_F(EnemyPatrolSceneTest, TheLanternTurnsTheGuardBackAndTheRoamerStaysInItsArea) {
    WaypointPatrol* guard = Find<WaypointPatrol>("Guard");
    RandomNavMeshAgent* ghost = Find<RandomNavMeshAgent>("Ghost");
    engine::Light* lamp = Find<engine::Light>("Light");
    ASSERT_TRUE(guard && ghost && lamp);
    EXPECT_EQ(engine::RenderSettings::GetAmbientMode(), engine::AmbientMode::Flat);
    std::vector<EnemyState> states{guard->EnemyState()};
    float maxGuardX = -100.0f;
    bool lampFlickered = false;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        world->Step(1.0 / 60.0);
        if (guard->EnemyState() != states.back()) states.push_back(guard->EnemyState());
        maxGuardX = std::max(maxGuardX, guard->transform()->Position().x);
        const glm::vec3 g = ghost->transform()->Position();
        ASSERT_TRUE(g.x > -15.6f && g.x < -4.4f && g.z > -15.6f && g.z < -4.4f) << "frame " << frame;
        lampFlickered = lampFlickered || lamp->Intensity() >= 1.25f;
    }
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[1], EnemyState::Feared);
    EXPECT_EQ(states[2], EnemyState::Patrol);
    EXPECT_LT(maxGuardX, 9.0f) << "never got to the lantern's middle";
    EXPECT_TRUE(lampFlickered);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "caught the player"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
