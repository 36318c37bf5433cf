/*
 * Paints the material with the stored body colour on enable, then again at each change event until
 * disable. The first paint is needed because changes made while the component was disabled did not
 * reach it.
 */
#include "game/player/PlayerCustomizationApplier.h"

#include "game/flow/GameConstants.h"
#include "game/flow/BodyColorData.h"

void PlayerCustomizationApplier::Bind(engine::ClassBuilder<PlayerCustomizationApplier>& b) {
    b.Field("material", &PlayerCustomizationApplier::material)
        .Handler("ChangeBodyColor", &PlayerCustomizationApplier::ChangeBodyColor);
}

void PlayerCustomizationApplier::OnEnable() {
    ChangeBodyColor();
    GameConstants::OnPlayerBodyColorValueChange().Subscribe(this, &PlayerCustomizationApplier::ChangeBodyColor);
}

void PlayerCustomizationApplier::OnDisable() {
    // Names the same object and method as the subscription in OnEnable, which it undoes.
    GameConstants::OnPlayerBodyColorValueChange().Unsubscribe(this, &PlayerCustomizationApplier::ChangeBodyColor);
}

void PlayerCustomizationApplier::ChangeBodyColor() {
    if (!material) return;
    // The colour is parsed from its stored JSON at every call, so no copy here can go stale.
    material->SetColor(BodyColorData::FromJson(GameConstants::PlayerBodyColorData()).color);
}
