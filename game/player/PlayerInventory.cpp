/*
 * Binds the hero's held objects and health component to the names under which scene data can fill
 * them in.
 */
#include "game/player/PlayerInventory.h"

void PlayerInventory::Bind(engine::ClassBuilder<PlayerInventory>& b) {
    b.Field("fireTorch", &PlayerInventory::fireTorch)
        .Field("lightTorch", &PlayerInventory::lightTorch)
        .Field("sucker", &PlayerInventory::sucker)
        .Field("shooter", &PlayerInventory::shooter)
        .Field("damageReceiver", &PlayerInventory::damageReceiver);
}
