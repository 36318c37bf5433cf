#pragma once

#include "support/GameFixture.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/blocks/ColliderEvents.h"
#include "game/enemies/Observer.h"
#include "game/enemies/RandomNavMeshAgent.h"
#include "game/enemies/WaypointPatrol.h"
#include "game/story/GameEnding.h"

namespace enemytest {

using engine::GameObject;

// A flat 40 x 40 m floor with its navigation mesh, and builders for enemies,
// their radars and catch volumes, and tagged bodies that walk into them.
class EnemyTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        floor->AddComponent<engine::NavMeshWalkable>()->area = engine::kNavAreaWalkable;
        ASSERT_TRUE(engine::NavMeshSystem::Of(*world).Rebuild());
        ending = world->CreateGameObject("GameEnding")->AddComponent<GameEnding>();
    }

    // A trigger box on its own object (a radar or a zone), optionally under a parent.
    GameObject* Volume(const char* name, const glm::vec3& at, const glm::vec3& size, GameObject* parent = nullptr) {
        GameObject* g = world->CreateGameObject(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return g;
    }
    // A tagged kinematic body that trigger volumes notice.
    GameObject* Body(const char* name, const char* tag, const glm::vec3& at) {
        GameObject* g = world->CreateGameObject(name);
        g->SetTag(tag);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        return g;
    }
    engine::Collider* ColliderOf(GameObject* g) { return g->GetComponent<engine::Collider>(); }

    // The enemy's object: tagged "Enemy", a kinematic body, an agent, a radar
    // child (ColliderEvents) and a catch volume child (Observer).
    GameObject* EnemyBody(const char* name, const glm::vec3& at, float radarSize = 6.0f) {
        GameObject* g = Body(name, "Enemy", at);
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->speed = 5.0f;
        agent->acceleration = 100.0f;
        agent->stoppingDistance = 0.5f;
        Volume("Radar", at, glm::vec3(radarSize), g)->AddComponent<ColliderEvents>();
        auto* observer = Volume("Catch", at, glm::vec3(1.0f), g)->AddComponent<Observer>();
        observer->gameEnding = ending;
        return g;
    }
    ColliderEvents* RadarOf(GameObject* enemy) {
        return enemy->transform()->Find("Radar")->gameObject()->GetComponent<ColliderEvents>();
    }
    Observer* ObserverOf(GameObject* enemy) {
        return enemy->transform()->Find("Catch")->gameObject()->GetComponent<Observer>();
    }

    WaypointPatrol* Patroller(const char* name, const glm::vec3& at, const std::vector<glm::vec3>& route) {
        GameObject* g = EnemyBody(name, at);
        auto* p = g->AddComponent<WaypointPatrol>();
        p->navMeshAgent = g->GetComponent<engine::NavMeshAgent>();
        p->radar = RadarOf(g);
        p->observer = ObserverOf(g);
        p->detectionTag = "Player";
        for (std::size_t i = 0; i < route.size(); ++i) {
            GameObject* w = world->CreateGameObject(std::string(name) + "Waypoint" + std::to_string(i));
            w->transform()->SetPosition(route[i]);
            p->waypoints.emplace_back(w->transform());
        }
        return p;
    }

    RandomNavMeshAgent* Roamer(const char* name, const glm::vec3& at, float radarSize = 6.0f) {
        GameObject* g = EnemyBody(name, at, radarSize);
        auto* r = g->AddComponent<RandomNavMeshAgent>();
        r->radar = RadarOf(g);
        r->observer = ObserverOf(g);
        r->detectionTag = "Player";
        return r;
    }

    // Where the agent is sent, on the floor (the mesh lies a little above y = 0).
    static glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
    void ExpectHeadsFor(const EnemyMover& m, const glm::vec3& p, const std::string& what) {
        const glm::vec3 d = m.Agent()->Destination();
        EXPECT_NEAR(d.x, p.x, 0.05f) << what;
        EXPECT_NEAR(d.z, p.z, 0.05f) << what;
    }
    // Lines of the log that say a catch was reported.
    int Catches() const { return log.Count(engine::LogLevel::Debug, "caught the player"); }

    void Steps(int n) { Frames(n, 0.02); }

    GameEnding* ending = nullptr;
};

}  // namespace enemytest
