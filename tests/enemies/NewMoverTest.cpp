#include "EnemyFixture.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/blocks/ColliderDetector.h"
#include "game/enemies/MakeEnemySuckable.h"
#include "game/enemies/MoveAwayAgent.h"
#include "game/enemies/SetUpRadarForEnemy.h"

namespace enemytest {
namespace {

// A mover that no helper names: it walks no route of its own and only
// chases what its radar reports.
class Hoverer : public EnemyMover {
    ENGINE_COMPONENT(Hoverer, EnemyMover)
};

// The helpers that treat "an enemy" take any mover, so a new kind is
// repelled, shares a spawner's radar and can be captured with no other edit.
class NewMoverTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        engine::ClassRegistry::Register<Hoverer>();
    }
    Hoverer* Hover(const char* name, const glm::vec3& at) {
        GameObject* g = EnemyBody(name, at);
        auto* h = g->AddComponent<Hoverer>();
        h->navMeshAgent = g->GetComponent<engine::NavMeshAgent>();
        h->radar = RadarOf(g);
        h->observer = ObserverOf(g);
        h->detectionTag = "Nobody";
        return h;
    }
};

TEST_F(NewMoverTest, ARepellingZoneFrightensItAndSendsItAway) {
    GameObject* zone = Volume("Zone", {0, 0, 0}, {4, 2, 10});
    zone->SetActive(false);
    auto* detector = zone->AddComponent<ColliderDetector>();
    detector->tagsToDetect = {"Enemy"};
    zone->AddComponent<MoveAwayAgent>()->colliderDetector = detector;
    zone->SetActive(true);
    Hoverer* h = Hover("Hover", {1, 0, 0});
    h->Agent()->speed = 0.0f;  // stays where it stands while the test reads it
    Steps(2);
    EXPECT_EQ(h->EnemyState(), EnemyState::Feared);
    ExpectHeadsFor(*h, {11, 0, 0}, "10 m out along +x");
}

TEST_F(NewMoverTest, ASpawnersSetUpHandsItTheSharedRadar) {
    auto* setup = world->CreateGameObject("Setup")->AddComponent<SetUpRadarForEnemy>();
    setup->colliderEvents = Volume("Shared", {10, 0, 10}, {4, 2, 4})->AddComponent<ColliderEvents>();
    Hoverer* h = Hover("Hover", {0, 0, 0});
    setup->Listener_SetupRadar(h->gameObject());
    EXPECT_EQ(h->radar.Get(), setup->colliderEvents.Get());
}

TEST_F(NewMoverTest, MakingItSuckableStopsItAndLetsTheVacuumTakeIt) {
    Hoverer* h = Hover("Hover", {2, 0, 2});
    auto* maker = world->CreateGameObject("Maker")->AddComponent<MakeEnemySuckable>();
    maker->overrideTag = "Suckable";
    Steps(1);
    maker->Listener_SetUp(h->transform());
    EXPECT_TRUE(h->gameObject()->CompareTag("Suckable"));
    EXPECT_FALSE(h->Enabled());
    EXPECT_FALSE(h->Agent()->Enabled());
    EXPECT_FALSE(h->gameObject()->GetComponent<engine::Rigidbody>()->UseGravity());
    EXPECT_TRUE(ColliderOf(h->gameObject())->IsTrigger());
}

}  // namespace
}  // namespace enemytest
