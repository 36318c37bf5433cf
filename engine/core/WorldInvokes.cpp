/*
 * Keeps the calls that components schedule by method name and makes them when scaled time reaches
 * their due time. AddInvoke appends an entry with a fresh id, and RunInvokes, once per frame,
 * collects the due ids and looks each one up again before calling its handler. The owner's
 * hasInvokes_ flag lets queries and cancellation skip the list for components that never scheduled
 * anything.
 */
#include "engine/core/World.h"

#include "engine/core/WorldInternal.h"

#include <algorithm>

namespace engine {

using namespace world_detail;

// ---------------------------------------------------------------- timed invokes

void World::AddInvoke(Component& owner, const std::string& method, float delaySeconds, float repeatSeconds) {
    Invocation inv;
    inv.owner = Ref<Component>(&owner);
    inv.method = method;
    // A negative delay counts as zero.
    inv.due = time_.time + std::max(0.0f, delaySeconds);
    inv.repeat = repeatSeconds;
    inv.id = nextInvokeId_++;
    invokes_.push_back(std::move(inv));
    owner.hasInvokes_ = true;
}

void World::CancelInvokes(const Component& owner, const std::string* method) {
    if (!owner.hasInvokes_) return;
    // Cancelling by name leaves the flag set, as other invokes may remain; it means "may have
    // some", not "has some".
    if (!method) owner.hasInvokes_ = false;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const Invocation& i) {
                                      return i.owner.Raw() == &owner && (!method || i.method == *method);
                                  }),
                   invokes_.end());
}

bool World::IsInvoking(const Component& owner, const std::string* method) const {
    if (!owner.hasInvokes_) return false;
    for (const auto& i : invokes_)
        if (i.owner.Get() == &owner && (!method || i.method == *method)) return true;
    return false;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    // Handlers may add or cancel invokes; work from the ids due now.
    std::vector<std::uint64_t> due;
    for (const auto& i : invokes_)
        if (i.due <= time_.time + kTimeEpsilon) due.push_back(i.id);
    for (std::uint64_t id : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const Invocation& i) { return i.id == id; });
        // An earlier handler in this pass cancelled it.
        if (it == invokes_.end()) continue;
        Component* owner = it->owner.Get();
        // Copied because the entry may be erased before the name is used.
        std::string method = it->method;
        if (!owner) {
            invokes_.erase(it);
            continue;
        }
        // Rescheduled or erased before the call, so the handler sees the new state and can cancel
        // its own repeat. Counting from the old due time keeps the rhythm: due at 1.0 with repeat
        // 0.5, run at 1.1, next due at 1.5.
        if (it->repeat > 0) it->due += it->repeat;
        else invokes_.erase(it);
        const HandlerInfo* h = owner->GetClass().FindHandler(method, ArgShape{});
        if (!h) {
            Log::Error("Trying to Invoke method: " + owner->GetClass().Name() + "." + method + " couldn't be called.",
                       owner);
            continue;
        }
        Guarded(owner, [&] { h->call(*owner, Value{}); });
    }
}

}  // namespace engine
