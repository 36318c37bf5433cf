#include "game/player/PlayerGetter.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"

void PlayerGetter::Bind(engine::ClassBuilder<PlayerGetter>& b) {
    b.Event("onRetrievePlayer", &PlayerGetter::onRetrievePlayer);
}

void PlayerGetter::Start() {
    engine::Ref<GameManager> hub = GameManager::Instance();
    if (engine::GameObject* player = hub ? hub->Player().Get() : nullptr) onRetrievePlayer.Invoke(player->transform());
}
