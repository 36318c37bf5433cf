/*
 * Overwrites the object's tag on each enabling; the former tag is not kept.
 */
#include "game/blocks/OverrideTag.h"

#include "engine/core/GameObject.h"

void OverrideTag::Bind(engine::ClassBuilder<OverrideTag>& b) {
    b.Field("tagToOverride", &OverrideTag::tagToOverride);
}

void OverrideTag::OnEnable() {
    gameObject()->SetTag(tagToOverride);
}
