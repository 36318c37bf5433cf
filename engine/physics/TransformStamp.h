#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Transform;

// What a transform and its parents looked like when last seen: each link of
// the chain and its version. Systems that mirror transforms (physics, agents)
// compare it to learn whether the transform moved or changed parents; the
// chain's latest stamp alone (Transform::HierarchyVersion) tells that something
// changed, but not whether the parent chain itself is another one.
class TransformStamp {
public:
    enum class Change : int { None = 0, Moved = 1, Reparented = 2 };

    // Moved when a link's version changed, Reparented when the chain itself did.
    Change Compare(const Transform* t) const;
    void Take(const Transform* t);

private:
    // The transform's own link is kept inline: most mirrored objects sit at
    // the root, and a check every physics step should not chase a pointer.
    const Transform* self_ = nullptr;  // none: nothing taken (or taken from none)
    std::uint64_t selfVersion_ = 0;
    std::vector<std::pair<const Transform*, std::uint64_t>> parents_;
};

}  // namespace engine
