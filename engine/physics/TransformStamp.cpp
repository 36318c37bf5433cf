#include "engine/physics/TransformStamp.h"

#include "engine/core/Transform.h"

namespace engine {

TransformStamp::Change TransformStamp::Compare(const Transform* t) const {
    Change change = Change::None;
    std::size_t i = 0;
    for (; t; t = t->Parent(), ++i) {
        if (i >= links_.size() || links_[i].first != t) return Change::Reparented;
        if (links_[i].second != t->Version()) change = Change::Moved;
    }
    return i == links_.size() ? change : Change::Reparented;
}

void TransformStamp::Take(const Transform* t) {
    links_.clear();
    for (; t; t = t->Parent()) links_.emplace_back(t, t->Version());
}

}  // namespace engine
