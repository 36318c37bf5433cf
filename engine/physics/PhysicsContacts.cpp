/*
 * Reads the manifolds Bullet left after a step, reduces them to one entry per collider pair, and
 * compares these with the pairs remembered in pairs_ to produce events_. Each pair has a 64-bit
 * key with the lower collider id in the upper half. Both lists are sorted by key, so one parallel
 * walk finds what began, continued or ended. The contact points go to points_, where events refer
 * to them by range.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletSupport.h"
#include "engine/physics/PhysicsWorldInternal.h"

// The contact pairs of each step turned into enter, stay and exit news.

namespace engine {

using bullet::ToGlm;
using physics_internal::ColliderBehind;

// Either half of the key may hold the id. remove_if keeps the remaining pairs in order, which the
// walk in CollectContacts relies on.
void PhysicsWorld::DropPairs(ColliderId id) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [id](const TrackedPair& p) {
                                    return std::uint32_t(p.key >> 32) == id || std::uint32_t(p.key) == id;
                                }),
                 pairs_.end());
}

void PhysicsWorld::CollectContacts() {
    // Bodies moved: their boxes are refreshed before the next query (or by the next step).
    boundsStale_ = true;

    using Found = Impl::Found;
    // These buffers belong to the world and are only cleared, so their memory is reused from step
    // to step.
    std::vector<Found>& current = impl_->found;
    std::vector<Found>& merged = impl_->merged;
    std::vector<PhysicsContactPoint>& raw = impl_->raw;
    current.clear();
    merged.clear();
    raw.clear();

    btDispatcher* dispatcher = impl_->world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        // The first point's child index picks the collider for the whole manifold.
        PhysicsCollider* c0 = ColliderBehind(m->getBody0(), first.m_index0);
        PhysicsCollider* c1 = ColliderBehind(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool trigger = c0->IsTrigger() || c1->IsTrigger();
        // Solid pairs count as touching while still up to contactOffset apart; triggers must
        // really meet. With an offset of 0.01, a gap of 0.005 counts only for the solid pair.
        const float threshold = trigger ? 0.0f : settings_.contactOffset;
        // Bullet may list the two in either order. Ids 7 and 3 become 3 << 32 | 7 both ways, so
        // the pair keeps its key between steps.
        const bool swap = c0->Id() > c1->Id();
        Found entry{swap ? (std::uint64_t(c1->Id()) << 32 | c0->Id()) : (std::uint64_t(c0->Id()) << 32 | c1->Id()),
                    trigger,
                    int(raw.size()),
                    0,
                    glm::vec3(0.0f),
                    swap ? c1 : c0,
                    swap ? c0 : c1};
        bool touching = false;
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > threshold) continue;
            touching = true;
            if (trigger) break;
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            raw.push_back(
                {ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal, pt.getDistance()});
            // Sums the push along the normals, which point toward the collider with the lower id;
            // friction is not included.
            entry.impulse += normal * pt.getAppliedImpulse();
            ++entry.pointCount;
        }
        if (touching) current.push_back(entry);
    }
    std::sort(current.begin(), current.end(), [](const Found& x, const Found& y) { return x.key < y.key; });

    // Merge pairs met through several manifolds and lay their points out in pair order.
    points_.clear();
    scratchPairs_.clear();
    for (const Found& e : current) {
        // Sorting put equal keys side by side, so comparing with the last entry is enough.
        // Manifolds with 2 and 1 points become one pair with 3 points in a row in points_.
        if (merged.empty() || merged.back().key != e.key) {
            merged.push_back({e.key, e.trigger, int(points_.size()), 0, glm::vec3(0.0f), e.a, e.b});
        }
        Found& m = merged.back();
        m.trigger = m.trigger || e.trigger;
        m.impulse += e.impulse;
        for (int p = 0; p < e.pointCount; ++p) points_.push_back(raw[e.firstPoint + p]);
        m.pointCount += e.pointCount;
    }

    events_.clear();
    // The solver has already changed the velocities, so the speed of approach comes from the
    // values saved before the step. A static collider counts as still.
    auto velocityOf = [](const PhysicsCollider* c) {
        return c->body_ ? c->body_->velocityBeforeStep_ : glm::vec3(0.0f);
    };
    auto emit = [&](ContactPhase phase, std::uint64_t key, bool trigger, PhysicsCollider* a, PhysicsCollider* b,
                    const Found* m) {
        PhysicsContactEvent e;
        e.phase = phase;
        e.trigger = trigger;
        e.a = ColliderId(key >> 32);
        e.b = ColliderId(key & 0xFFFFFFFFu);
        // Exit passes no entry, and triggers collect no points, so both leave the point range and
        // impulse at their defaults.
        if (m && !trigger) {
            e.firstPoint = m->firstPoint;
            e.pointCount = m->pointCount;
            e.impulse = m->impulse;
        }
        e.relativeVelocity = velocityOf(a) - velocityOf(b);
        // Exit reads the colliders of a remembered pair, so DropPairs must run before a collider
        // is destroyed.
        e.userDataA = a->userData_;
        e.userDataB = b->userData_;
        events_.push_back(e);
    };
    auto exit = [&](const TrackedPair& p) { emit(ContactPhase::Exit, p.key, p.trigger, p.a, p.b, nullptr); };
    auto enter = [&](const Found& f) { emit(ContactPhase::Enter, f.key, f.trigger, f.a, f.b, &f); };
    auto keep = [&](const Found& f) { scratchPairs_.push_back({f.key, f.trigger, f.a, f.b}); };
    std::size_t i = 0;
    std::size_t j = 0;
    // With keys 1 and 3 remembered and 3 and 5 found, this sends Exit for 1, Stay for 3 and Enter
    // for 5.
    while (i < pairs_.size() || j < merged.size()) {
        if (j == merged.size() || (i < pairs_.size() && pairs_[i].key < merged[j].key)) {
            exit(pairs_[i]);
            ++i;
        } else if (i == pairs_.size() || merged[j].key < pairs_[i].key) {
            enter(merged[j]);
            keep(merged[j]);
            ++j;
        } else {
            if (pairs_[i].trigger == merged[j].trigger) {
                emit(ContactPhase::Stay, merged[j].key, merged[j].trigger, merged[j].a, merged[j].b, &merged[j]);
            } else {
                // A pair that changed between solid and trigger ends as its old kind and begins as
                // the new one.
                exit(pairs_[i]);
                enter(merged[j]);
            }
            keep(merged[j]);
            ++i;
            ++j;
        }
    }
    // The kept pairs were added in key order, so the list is already sorted for the next step.
    pairs_.swap(scratchPairs_);
}

}  // namespace engine
