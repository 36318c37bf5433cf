#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWalkable.h"

namespace engine {

NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (NavMeshSystem* s = world.GetSystem<NavMeshSystem>()) return *s;
    NavMeshSystem* s = world.AddSystem(std::make_unique<NavMeshSystem>());
    s->world_ = &world;
    return *s;
}

NavMeshSystem& NavMeshSystem::Current() {
    return Of(World::Require());
}

bool NavMeshSystem::Rebuild() {
    if (!world_) return false;
    std::vector<NavMeshBuildSource> sources;
    NavMeshBuildSettings settings;
    bool haveSettings = false;
    world_->ForEachObject([&](GameObject& g) {
        for (const auto& c : g.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* w = dynamic_cast<NavMeshWalkable*>(c.get())) w->CollectSources(sources);
            if (auto* s = dynamic_cast<NavMeshSurface*>(c.get()); s && !haveSettings) {
                settings = s->Settings();
                haveSettings = true;
            }
        }
        return true;
    });
    if (sources.empty()) {
        nav_.Clear();
        return false;
    }
    return nav_.Build(sources, settings);
}

void NavMeshSystem::SceneLoaded(Scene&) {
    // Only scenes that have walkable ground make a mesh; others keep the one there is.
    bool any = false;
    world_->ForEachObject([&](GameObject& g) {
        any = g.GetComponent<NavMeshWalkable>() != nullptr;
        return !any;
    });
    if (any) Rebuild();
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
    if (agent.id_) return;
    Transform* t = agent.transform();
    agent.applied_ = agent.Params();
    agent.id_ = nav_.AddAgent(t->Position() - glm::vec3(0.0f, agent.baseOffset, 0.0f), agent.applied_);
    nav_.SetAgentRotation(agent.id_, t->Rotation());
    nav_.SetStopped(agent.id_, agent.isStopped_);
    agent.seen_.Take(t);
    agents_.push_back(&agent);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    if (!agent.id_) return;
    nav_.RemoveAgent(agent.id_);
    agent.id_ = 0;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMeshSystem::Update(float dtSeconds) {
    if (agents_.empty()) return;
    for (NavMeshAgent* a : agents_) {
        const NavAgentParams p = a->Params();
        if (!(p == a->applied_)) {
            a->applied_ = p;
            nav_.SetAgentParams(a->id_, p);
        }
        Transform* t = a->transform();
        if (a->seen_.Compare(t) != TransformStamp::Change::None) {
            // Moved by hand: the agent stands where the transform went, its path
            // dropped, and turns on from the way it was turned.
            const glm::vec3 wanted = t->Position() - glm::vec3(0.0f, a->baseOffset, 0.0f);
            if (glm::distance(wanted, nav_.AgentPosition(a->id_)) > 1e-4f) nav_.Warp(a->id_, wanted);
            nav_.SetAgentRotation(a->id_, t->Rotation());
            a->seen_.Take(t);
        }
    }
    nav_.Update(dtSeconds);
    for (NavMeshAgent* a : agents_) {
        if (!nav_.IsOnNavMesh(a->id_)) continue;
        Transform* t = a->transform();
        if (a->updatePosition) t->SetPosition(nav_.AgentPosition(a->id_) + glm::vec3(0.0f, a->baseOffset, 0.0f));
        if (a->updateRotation) t->SetRotation(nav_.AgentRotation(a->id_));
        a->seen_.Take(t);
    }
}

}  // namespace engine
