/*
 * Keeps the coins label in step with the stored coins for as long as the bar is enabled, and fits
 * the left button to its label. The subscription made on enable is taken back on disable.
 */
#include "game/menus/HeaderController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextUtility.h"
#include "game/flow/GameConstants.h"

void HeaderController::Bind(engine::ClassBuilder<HeaderController>& b) {
    b.Field("leftBtn", &HeaderController::leftBtn)
        .Field("coinsBtn", &HeaderController::coinsBtn)
        .Field("coinsText", &HeaderController::coinsText)
        .Field("leftBtnIconImage", &HeaderController::leftBtnIconImage)
        .Field("leftBtnText", &HeaderController::leftBtnText);
    b.Handler("UpdateCoins", &HeaderController::UpdateCoins);
}

void HeaderController::OnEnable() {
    GameConstants::OnCoinUpdate().Subscribe(this, &HeaderController::UpdateCoins);
    // A change raised while the bar was disabled was not heard, so the label is refreshed at once.
    UpdateCoins();
}

void HeaderController::OnDisable() {
    GameConstants::OnCoinUpdate().Unsubscribe(this, &HeaderController::UpdateCoins);
}

void HeaderController::UpdateCoins() {
    coinsText->SetText(std::to_string(GameConstants::Coins()));
}

void HeaderController::SetLeftBtnText(const std::string& value) {
    leftBtnText->SetText(value);
    bool shown = !engine::IsBlank(value);
    leftBtnText->gameObject()->SetActive(shown);
    // A blank value only hides the label; the icon keeps the position and size it had.
    if (shown) {
        engine::RectTransform* icon = leftBtnIconImage->GetRectTransform();
        icon->SetAnchoredPosition({30.0f, 0.0f});
        icon->SetSizeDelta({46.0f, 44.0f});
    }
}
