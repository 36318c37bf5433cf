#include "game/player/CameraTargetGroupModifier.h"

#include <limits>

void CameraTargetGroupModifier::Bind(engine::ClassBuilder<CameraTargetGroupModifier>& b) {
    b.Field("targetGroup", &CameraTargetGroupModifier::targetGroup)
        .Field("memberIndex", &CameraTargetGroupModifier::memberIndex)
        .Handler("AddToTargetGroup", &CameraTargetGroupModifier::AddToTargetGroup);
}

void CameraTargetGroupModifier::AddToTargetGroup(engine::GameObject* object) {
    if (memberIndex % 5 == 0 && object && targetGroup) {
        engine::Transform* added = object->transform();
        targetGroup->AddMember(added, 1.0f, 2.0f);
        // The same object offered again stays in: removing it would leave
        // the group without the member just added.
        if (lastTarget && lastTarget.Get() != added) targetGroup->RemoveMember(lastTarget.Get());
        lastTarget = added;
    }
    // Near the top of int the count wraps to a small number of the same
    // remainder, keeping the one-in-five rhythm without overflow.
    memberIndex = memberIndex > std::numeric_limits<int>::max() - 5 ? memberIndex % 5 + 1 : memberIndex + 1;
}
