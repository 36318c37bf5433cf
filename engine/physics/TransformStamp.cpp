/*
 * Walks a transform's parent chain link by link, either to record pointers and versions or to hold
 * them against the last record.
 */
#include "engine/physics/TransformStamp.h"

#include "engine/core/Transform.h"

namespace engine {

TransformStamp::Change TransformStamp::Compare(const Transform* t) const {
    if (!t) return self_ ? Change::Reparented : Change::None;
    if (self_ != t) return Change::Reparented;
    Change change = selfVersion_ != t->Version() ? Change::Moved : Change::None;
    std::size_t i = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent(), ++i) {
        if (i >= parents_.size() || parents_[i].first != p) return Change::Reparented;
        // No early return: a link further up may still differ, and Reparented outranks Moved.
        if (parents_[i].second != p->Version()) change = Change::Moved;
    }
    // Two parents stamped but one walked gives i = 1, not 2: the chain got shorter.
    return i == parents_.size() ? change : Change::Reparented;
}

void TransformStamp::Take(const Transform* t) {
    self_ = t;
    selfVersion_ = t ? t->Version() : 0;
    parents_.clear();
    if (!t) return;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) parents_.emplace_back(p, p->Version());
}

}  // namespace engine
