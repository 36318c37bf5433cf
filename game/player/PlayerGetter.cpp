/*
 * Raises its event from Start with the transform of the hub's player; without a hub or a player
 * the event is not raised.
 */
#include "game/player/PlayerGetter.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerHub.h"

void PlayerGetter::Bind(engine::ClassBuilder<PlayerGetter>& b) {
    b.Event("onRetrievePlayer", &PlayerGetter::onRetrievePlayer);
}

void PlayerGetter::Start() {
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    if (engine::GameObject* player = hub ? hub->Player().Get() : nullptr) onRetrievePlayer.Invoke(player->transform());
}
