/*
 * Takes its parent's name, then moves its object to the scene root, once at start.
 */
#include "game/blocks/UnParent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void UnParent::Start() {
    engine::Transform* parent = transform()->Parent();
    if (!parent) return;
    gameObject()->SetName(parent->gameObject()->Name() + "'s Child");
    transform()->SetParent(nullptr, true);
}
