// The agents: the crowd that steers them, growing as they join, and each
// agent's path, movement and turning.
#include "engine/nav/NavMeshWorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace engine {

using namespace nav_internal;

// Counts the slots the crowd was created with, used or free, since getAgentCount reports capacity
// and not the agents living in it.
int NavMeshWorld::CrowdCapacity() const {
    return impl_->crowd ? impl_->crowd->getAgentCount() : 0;
}

// Doubles from the first capacity until the agents fit, and stops at maxAgents even if they still
// do not. Were the first capacity 16 and maxAgents 50, then 17 agents would give 32 and 33 would
// give 50.
int NavMeshWorld::CrowdCapacityFor(int agents) const {
    const int most = std::max(settings_.maxAgents, 1);
    int capacity = std::min(kFirstCrowdCapacity, most);
    while (capacity < agents && capacity < most) capacity = std::min(capacity * 2, most);
    return capacity;
}

// Sets up an empty crowd on the current mesh with the avoidance presets and query filters in fixed
// slots. Agents refer to both by slot number, so a crowd made by GrowCrowd can take over their
// parameters unchanged.
std::unique_ptr<dtCrowd, NavMeshWorld::CrowdDeleter> NavMeshWorld::MakeCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    crowd->init(capacity, settings_.maxAgentRadius, impl_->mesh.get());
    // Avoidance presets from coarse to fine; slot = quality - 1.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Slot 0 serves as the template. After the first round it already holds the first preset,
        // which does no harm because the same four fields are set again for every slot.
        dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
        ap.velBias = 0.5f;
        ap.adaptiveDivs = presets[i][0];
        ap.adaptiveRings = presets[i][1];
        ap.adaptiveDepth = presets[i][2];
        crowd->setObstacleAvoidanceParams(i, &ap);
    }
    // Slot n must carry the filter for filterMasks_[n], because that index is what an agent keeps
    // as its queryFilterType.
    for (int slot = 0; slot < int(filterMasks_.size()); ++slot)
        *crowd->getEditableFilter(slot) = impl_->Filter(filterMasks_[slot], areaCosts_);
    return crowd;
}

// Moves the agents into a larger crowd, as a dtCrowd cannot be resized in place. Returns false
// with nothing changed once maxAgents is reached. The caller must hold no dtCrowd or dtCrowdAgent
// pointer across the call, since the old crowd is destroyed at the end.
bool NavMeshWorld::GrowCrowd() {
    dtCrowd& old = *impl_->crowd;
    const int capacity = old.getAgentCount();
    if (capacity >= std::max(settings_.maxAgents, 1)) return false;
    auto grown = MakeCrowd(CrowdCapacityFor(capacity + 1));
    // In the old slots' order, so the crowd steps and steers them as before;
    // each keeps its place, speed, corridor and move request.
    std::vector<Agent*> bySlot(std::size_t(capacity), nullptr);
    // Turns the id-to-agent table into a slot-to-agent one. Agents off the mesh have index -1 and
    // are left out.
    for (auto& [id, agent] : agents_)
        if (agent.crowdIndex >= 0) bySlot[std::size_t(agent.crowdIndex)] = &agent;
    for (int slot = 0; slot < capacity; ++slot) {
        Agent* agent = bySlot[std::size_t(slot)];
        if (!agent) continue;
        const dtCrowdAgent& from = *old.getAgent(slot);
        // addAgent starts the agent afresh, with no speed and a corridor of one polygon, so the
        // rest of its state has to be copied by hand below.
        const int index = grown->addAgent(from.npos, &from.params);
        dtCrowdAgent& to = *grown->getEditableAgent(index);
        // reset puts the corridor's own position in place, and setCorridor then replaces only the
        // target and the polygon list. The second call alone would leave the position that
        // addAgent chose.
        to.corridor.reset(from.corridor.getFirstPoly(), from.npos);
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
        to.state = from.state;
        to.partial = from.partial;
        to.topologyOptTime = from.topologyOptTime;
        std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
        // The neighbour count matters before the next crowd step: Update reads it to decide
        // whether the agent avoids others.
        to.nneis = from.nneis;
        to.desiredSpeed = from.desiredSpeed;
        std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
        std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
        std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
        to.ncorners = from.ncorners;
        dtVcopy(to.npos, from.npos);
        dtVcopy(to.disp, from.disp);
        dtVcopy(to.dvel, from.dvel);
        dtVcopy(to.nvel, from.nvel);
        dtVcopy(to.vel, from.vel);
        switch (from.targetState) {
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // The old crowd's path queue goes with it: asked again.
                grown->requestMoveTarget(index, from.targetRef, from.targetPos);
                break;
            default:
                // A settled state, such as a valid path or no target at all, needs no queue and is
                // copied as it stands. Requesting it again would throw away a finished path.
                to.targetState = from.targetState;
                to.targetRef = from.targetRef;
                dtVcopy(to.targetPos, from.targetPos);
                to.targetReplan = from.targetReplan;
                to.targetReplanTime = from.targetReplanTime;
                break;
        }
        // The agent still names its old slot until here, so this has to happen before the new
        // crowd takes over.
        agent->crowdIndex = index;
    }
    // Frees the old crowd, and with it everything that `old` and `from` refer to.
    impl_->crowd = std::move(grown);
    return true;
}

// ---- agents ----------------------------------------------------------------

NavMeshWorld::Agent* NavMeshWorld::FindAgent(NavAgentId id) {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

const NavMeshWorld::Agent* NavMeshWorld::FindAgent(NavAgentId id) const {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

// Finds the filter slot for an area mask, adding one when the mask is new. Agents with equal masks
// share a slot, and slots are only appended here, so an index already given out keeps its meaning.
int NavMeshWorld::FilterIndexFor(int areaMask) {
    for (int i = 0; i < int(filterMasks_.size()); ++i) {
        if (filterMasks_[i] == areaMask) return i;
    }
    // The crowd has a fixed number of filter slots. With all of them taken the agent falls back to
    // kNavAllAreas, and the second call ends by finding that mask in the table, so it must be
    // there before the table fills.
    if (int(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning("NavMesh: too many different agent area masks; an agent walks all areas");
        return FilterIndexFor(kNavAllAreas);
    }
    filterMasks_.push_back(areaMask);
    const int slot = int(filterMasks_.size()) - 1;
    *impl_->crowd->getEditableFilter(slot) = impl_->Filter(areaMask, areaCosts_);
    return slot;
}

// Rebuilds the crowd's whole parameter set from the agent's own params and its stopped, braking
// and avoiding flags. Whoever changes one of these has to call this for the crowd to notice. An
// agent without a slot is skipped, as PlaceInCrowd calls this once it has one.
void NavMeshWorld::ApplyCrowdParams(Agent& agent) {
    if (agent.crowdIndex < 0 || !impl_->crowd) return;
    const NavAgentParams& p = agent.params;
    dtCrowdAgentParams ap{};
    // The crowd was initialised for radii up to maxAgentRadius, so a larger one is cut down to it.
    ap.radius = std::clamp(p.radius, 0.01f, settings_.maxAgentRadius);
    ap.height = std::max(p.height, 0.01f);
    ap.maxAcceleration = std::max(p.acceleration, 0.0f);
    // Stopping keeps the path: the agent only loses its speed.
    ap.maxSpeed = (agent.stopped || agent.braking) ? 0.0f : std::max(p.speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 units and
    // shortens its path over 15.
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.separationWeight = 0.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance && agent.avoiding) {
        ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Quality counts from 1 and preset slots from 0, so a value of 3 uses slot 2. The clamp
        // keeps the index within the four presets MakeCrowd filled.
        ap.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(int(p.obstacleAvoidanceType) - 1, 0, 3));
    }
    ap.queryFilterType = static_cast<unsigned char>(FilterIndexFor(p.areaMask));
    impl_->crowd->updateAgentParameters(agent.crowdIndex, &ap);
}

// Puts the agent on the nearest walkable point and gives it a crowd slot, dropping any destination
// it had. It forgets the old index without freeing that slot, so a caller whose agent is still in
// the crowd must remove it first, as Warp does. On failure the index stays -1 and the agent is no
// longer waiting, so PlaceWaitingAgents passes it by.
void NavMeshWorld::PlaceInCrowd(Agent& agent) {
    agent.crowdIndex = -1;
    agent.waiting = false;
    agent.hasDestination = false;
    agent.braking = false;
    agent.avoiding = false;
    if (!impl_->crowd) return;
    // Built straight from the mask, so an agent that finds no ground uses up no filter slot.
    const dtQueryFilter filter = impl_->Filter(agent.params.areaMask, areaCosts_);
    dtPolyRef ref = 0;
    glm::vec3 at(0.0f);
    // A position that is not Measurable skips the search, leaves ref at 0 and ends in the same
    // warning as one too far away.
    if (Measurable(agent.position))
        impl_->query->findNearestPoly(Ptr(agent.position), Ptr(settings_.searchExtents), &filter, &ref, &at.x);
    if (!ref) {
        Log::Warning("NavMesh: an agent is too far from the mesh to be placed on it");
        return;
    }
    // Just enough parameters for addAgent. The full set follows from ApplyCrowdParams, which does
    // nothing until crowdIndex is set.
    dtCrowdAgentParams ap{};
    ap.radius = std::clamp(agent.params.radius, 0.01f, settings_.maxAgentRadius);
    ap.height = std::max(agent.params.height, 0.01f);
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.collisionQueryRange = ap.radius * 12.0f;
    int index = impl_->crowd->addAgent(Ptr(at), &ap);
    // A full crowd refuses the agent with a negative index. It is then grown and asked once more,
    // and only at maxAgents does the second refusal stand.
    if (index < 0 && GrowCrowd()) index = impl_->crowd->addAgent(Ptr(at), &ap);
    if (index < 0) {
        Log::Error("NavMesh: no room for another agent (maxAgents " + std::to_string(settings_.maxAgents) + ")");
        return;
    }
    agent.crowdIndex = index;
    agent.position = at;
    ApplyCrowdParams(agent);
}

// Returns an id even when placing fails or is put off, and IsOnNavMesh tells whether the agent has
// a place. With placeNow false it waits for PlaceWaitingAgents.
NavAgentId NavMeshWorld::AddAgent(const glm::vec3& position, const NavAgentParams& params, bool placeNow) {
    const NavAgentId id = nextAgent_++;
    Agent& agent = agents_[id];
    agent.params = params;
    agent.position = position;
    // Update and PlaceWaitingAgents go through agents in this joining order and look each one up
    // with at(), which throws on a missing id. The list and agents_ therefore have to change
    // together.
    agentOrder_.push_back(id);
    if (placeNow)
        PlaceInCrowd(agent);
    else
        agent.waiting = true;
    return id;
}

void NavMeshWorld::PlaceWaitingAgents() {
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        if (agent.waiting) PlaceInCrowd(agent);
    }
}

// The crowd slot is freed first, while the agent still knows its index. An unknown id is ignored.
void NavMeshWorld::RemoveAgent(NavAgentId id) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    if (agent->crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent->crowdIndex);
    agents_.erase(id);
    agentOrder_.erase(std::find(agentOrder_.begin(), agentOrder_.end(), id));
}

// An unknown id gets a shared default set, so the reference is valid either way. A reference to a
// real agent's params ends with that agent.
const NavAgentParams& NavMeshWorld::AgentParams(NavAgentId id) const {
    static const NavAgentParams none;
    const Agent* agent = FindAgent(id);
    return agent ? agent->params : none;
}

void NavMeshWorld::SetAgentParams(NavAgentId id, const NavAgentParams& params) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    agent->params = params;
    ApplyCrowdParams(*agent);
}

// Snaps the target to the mesh and asks the crowd for a path. The search runs in later crowd
// steps, so true means the request was taken, not that a path exists. Returns false and keeps the
// former destination if the agent is off the mesh or no walkable polygon lies near the target.
bool NavMeshWorld::SetDestination(NavAgentId id, const glm::vec3& target) {
    Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !Measurable(target)) return false;
    // Uses the filter the crowd really steers this agent with, which may be the all-areas fallback
    // from FilterIndexFor.
    const dtQueryFilter* filter =
        impl_->crowd->getFilter(impl_->crowd->getAgent(agent->crowdIndex)->params.queryFilterType);
    dtPolyRef ref = 0;
    glm::vec3 at(0.0f);
    impl_->query->findNearestPoly(Ptr(target), Ptr(settings_.searchExtents), filter, &ref, &at.x);
    if (!ref) return false;
    agent->destination = at;
    agent->hasDestination = true;
    agent->remainingValid = false;
    // Braking holds the top speed at 0, so an agent that had arrived would not set off again
    // without this. A stop made through SetStopped is left in force.
    if (agent->braking) {
        agent->braking = false;
        ApplyCrowdParams(*agent);
    }
    return impl_->crowd->requestMoveTarget(agent->crowdIndex, ref, Ptr(at));
}

// Drops the target and any braking, then restores the top speed through ApplyCrowdParams. The
// stopped flag is untouched.
void NavMeshWorld::ResetPath(NavAgentId id) {
    Agent* agent = FindAgent(id);
    if (!agent) return;
    agent->hasDestination = false;
    agent->braking = false;
    if (agent->crowdIndex >= 0) {
        impl_->crowd->resetMoveTarget(agent->crowdIndex);
        ApplyCrowdParams(*agent);
    }
}

void NavMeshWorld::SetStopped(NavAgentId id, bool stopped) {
    Agent* agent = FindAgent(id);
    if (!agent || agent->stopped == stopped) return;
    agent->stopped = stopped;
    ApplyCrowdParams(*agent);
}

// Frees the old slot before asking for a new one, so even a full crowd has room without growing.
// The destination is lost. If no mesh is near, the agent keeps the given position but is off the
// mesh, and the result is false.
bool NavMeshWorld::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* agent = FindAgent(id);
    if (!agent || !impl_->crowd) return false;
    if (agent->crowdIndex >= 0) impl_->crowd->removeAgent(agent->crowdIndex);
    agent->position = position;
    PlaceInCrowd(*agent);
    return agent->crowdIndex >= 0;
}

void NavMeshWorld::SetAgentRotation(NavAgentId id, const glm::quat& rotation) {
    // Update rotates a vector by this quaternion, which needs unit length to give a true
    // direction.
    if (Agent* agent = FindAgent(id)) agent->rotation = glm::normalize(rotation);
}

// Measures the way left by pulling the polygon corridor into straight legs and adding them up. The
// agent must have a crowd slot. The corners go into the shared impl_->corners buffer, so they last
// only until the next path query, and a path with more than kMaxCorners corners is measured up to
// the last one stored.
float NavMeshWorld::PathRemaining(const Agent& agent) const {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex);
    const int count = ag->corridor.getPathCount();
    if (count == 0) return 0.0f;
    int corners = 0;
    impl_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), count,
                                   impl_->corners.data(), nullptr, nullptr, &corners, kMaxCorners);
    float total = 0.0f;
    glm::vec3 from = Vec(ag->npos);
    // The first corner is the start itself and adds next to nothing. From (0,0,0), corners
    // (0,0,0), (3,0,0) and (3,0,4) give 0 + 3 + 4 = 7.
    for (int i = 0; i < corners; ++i) {
        const glm::vec3 c = Vec(&impl_->corners[std::size_t(i) * 3]);
        total += glm::distance(from, c);
        from = c;
    }
    return total;
}

// Works in three steps: settle avoidance and braking for each agent, advance the crowd, then read
// back positions and turn the agents. The test is written as !(dt > 0) so that NaN is turned away
// too.
void NavMeshWorld::Update(float dt) {
    if (!impl_->crowd || !(dt > 0.0f)) return;
    dtCrowd& crowd = *impl_->crowd;
    // An agent inside its stopping distance brakes; the straight line is a
    // cheap lower bound of the path, so most frames skip the path walk.
    //
    // Avoidance steers only agents with neighbours: the sampler also keeps an
    // agent a radius off the mesh's edges, which the build has already shrunk
    // by that radius, so alone it would stop short of walls and destinations.
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        agent.remainingValid = false;
        if (agent.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(agent.crowdIndex);
        // The neighbour count comes from the previous crowd step, so avoidance switches on or off
        // one step after others come near or leave.
        const bool avoid =
            agent.params.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance && ag->nneis > 0;
        if (avoid != agent.avoiding) {
            agent.avoiding = avoid;
            ApplyCrowdParams(agent);
        }
        if (!agent.hasDestination || agent.braking || agent.params.stoppingDistance <= 0.0f) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // With a stopping distance of 2, an agent 3 away in a straight line cannot have a shorter
        // path and is skipped. One that is 1.5 away but has 6 to walk round a wall passes here and
        // is held back by the path test below.
        if (glm::distance(Vec(ag->npos), agent.destination) > agent.params.stoppingDistance) continue;
        if (PathRemaining(agent) <= agent.params.stoppingDistance) {
            // Stays set until a new destination, ResetPath or a new placing clears it.
            agent.braking = true;
            ApplyCrowdParams(agent);
        }
    }
    crowd.update(dt, nullptr);
    for (NavAgentId id : agentOrder_) {
        Agent& agent = agents_.at(id);
        if (agent.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(agent.crowdIndex);
        agent.position = Vec(ag->npos);
        // Turn toward the way it is going, no faster than its angular speed.
        const glm::vec3 heading(ag->vel[0], 0.0f, ag->vel[2]);
        if (glm::dot(heading, heading) > 1e-4f) {
            const glm::vec3 forward = agent.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            // Angles are measured about the Y axis, with 0 along +Z and a quarter turn along +X.
            const float current = std::atan2(forward.x, forward.z);
            const float wanted = std::atan2(heading.x, heading.z);
            // Brings the difference into half a turn either way, so the agent takes the short way
            // round. From -170 to 170 degrees the plain difference is 340, and this makes it -20.
            float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
            const float maxTurn = glm::radians(agent.params.angularSpeed) * dt;
            // At 120 degrees a second and a dt of 0.05, one step turns at most 6 degrees.
            delta = std::clamp(delta, -maxTurn, maxTurn);
            // Rebuilt from the heading alone, so any pitch or roll the rotation had is gone after
            // the first turn.
            agent.rotation = glm::angleAxis(current + delta, glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
}

glm::vec3 NavMeshWorld::AgentPosition(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent ? agent->position : glm::vec3(0.0f);
}

glm::quat NavMeshWorld::AgentRotation(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent ? agent->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 NavMeshWorld::AgentVelocity(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return glm::vec3(0.0f);
    return Vec(impl_->crowd->getAgent(agent->crowdIndex)->vel);
}

// The velocity the path asks for, before obstacle avoidance adjusts it.
glm::vec3 NavMeshWorld::AgentDesiredVelocity(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return glm::vec3(0.0f);
    return Vec(impl_->crowd->getAgent(agent->crowdIndex)->dvel);
}

// Without a destination the agent's own position is returned, so a distance measured to it comes
// out as 0.
glm::vec3 NavMeshWorld::Destination(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent) return glm::vec3(0.0f);
    return agent->hasDestination ? agent->destination : agent->position;
}

glm::vec3 NavMeshWorld::SteeringTarget(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0) return agent ? agent->position : glm::vec3(0.0f);
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    // cornerVerts starts with the next corner to walk to, and Vec reads just those three floats.
    return ag->ncorners > 0 ? Vec(ag->cornerVerts) : agent->position;
}

// True from the request until the crowd has a path or gives up. RemainingDistance relies on this
// to avoid measuring an old corridor.
bool NavMeshWorld::PathPending(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return false;
    const unsigned char state = impl_->crowd->getAgent(agent->crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshWorld::HasPath(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
}

bool NavMeshWorld::IsStopped(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent && agent->stopped;
}

// Having a slot is not enough: the crowd marks an agent invalid when it can no longer find ground
// for it.
bool NavMeshWorld::IsOnNavMesh(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    return agent && agent->crowdIndex >= 0 &&
           impl_->crowd->getAgent(agent->crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

NavMeshPathStatus NavMeshWorld::PathStatus(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Measured at most once between updates: the result is cached, and Update and SetDestination clear
// the cache. A pending path gives kInf, so that an agent still waiting for its route does not look
// as if it had arrived.
float NavMeshWorld::RemainingDistance(NavAgentId id) const {
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !agent->hasDestination) return 0.0f;
    if (PathPending(id)) return kInf;
    if (!agent->remainingValid) {
        agent->remaining = PathRemaining(*agent);
        agent->remainingValid = true;
    }
    return agent->remaining;
}

// Gives the corners still ahead of the agent, starting where it stands now, or an empty path when
// HasPath is false.
NavMeshPath NavMeshWorld::AgentPath(NavAgentId id) const {
    NavMeshPath path;
    const Agent* agent = FindAgent(id);
    if (!agent || agent->crowdIndex < 0 || !HasPath(id)) return path;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent->crowdIndex);
    int corners = 0;
    impl_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                   ag->corridor.getPathCount(), impl_->corners.data(), nullptr, nullptr, &corners,
                                   kMaxCorners);
    std::vector<glm::vec3> out(static_cast<std::size_t>(corners));
    // Copied out because the next path query overwrites the shared buffer.
    for (int i = 0; i < corners; ++i) out[i] = Vec(&impl_->corners[std::size_t(i) * 3]);
    path.Set(std::move(out), PathStatus(id));
    return path;
}

}  // namespace engine
