/*
 * Previews a body colour while the slider moves and stores it once a reward is granted. Opening
 * the screen loads the stored colour into savedData, places the slider and paints the body; after
 * that each pick reaches ChangePlayerColor through the picker's event. savedData is the reference
 * the apply button is judged against, and the stored-colour event refreshes it while the screen is
 * open.
 */
#include "game/menus/PlayerCustomizationMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/RewardedAd.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"
#include "game/menus/BackNavigation.h"
#include "game/menus/MenuManager.h"
#include "game/flow/ToastsManager.h"

#include <cmath>

void PlayerCustomizationMenu::Bind(engine::ClassBuilder<PlayerCustomizationMenu>& b) {
    b.Field("colorPicker", &PlayerCustomizationMenu::colorPicker)
        .Field("changeColorBtn", &PlayerCustomizationMenu::changeColorBtn)
        .Field("playerBodyMaterial", &PlayerCustomizationMenu::playerBodyMaterial)
        .Field("savedData", &PlayerCustomizationMenu::savedData)
        .Handler("Listener_RW_ApplyColor", &PlayerCustomizationMenu::Listener_RW_ApplyColor)
        .Handler("Listener_OnLeftBtn", &PlayerCustomizationMenu::Listener_OnLeftBtn)
        .Handler("UpdateSavedData", &PlayerCustomizationMenu::UpdateSavedData);
}

void PlayerCustomizationMenu::SetSavedData(const SliderColorPicker::Data& value) {
    engine::Log::Warning("Updating Save data", this);
    savedData = value;
}

void PlayerCustomizationMenu::OnMenuOpen() {
    UpdateSavedData();
    GameConstants::OnPlayerBodyColorValueChange().Subscribe(this, &PlayerCustomizationMenu::UpdateSavedData);
    // The picker is set up before its event is subscribed, so a pick caused by placing the slider
    // does not reach the preview. The call below paints the stored colour itself, not one sampled
    // again from the gradient.
    if (SliderColorPicker* picker = colorPicker.Get()) picker->SetUp(savedData);
    ChangePlayerColor(savedData);
    if (SliderColorPicker* picker = colorPicker.Get())
        picker->OnColorChanged.Subscribe(this, &PlayerCustomizationMenu::ChangePlayerColor);
}

void PlayerCustomizationMenu::OnMenuClose() {
    // Undoes both subscriptions made on opening, so neither the picker nor the stored-colour event
    // calls into a closed screen.
    if (SliderColorPicker* picker = colorPicker.Get())
        picker->OnColorChanged.Unsubscribe(this, &PlayerCustomizationMenu::ChangePlayerColor);
    GameConstants::OnPlayerBodyColorValueChange().Unsubscribe(this, &PlayerCustomizationMenu::UpdateSavedData);
}

void PlayerCustomizationMenu::UpdateSavedData() {
    engine::Log::Debug("Updating save data", this);
    // Replaces the reference colour only; the body material and the apply button keep their state
    // until ChangePlayerColor runs.
    SetSavedData(SliderColorPicker::Data::FromJson(GameConstants::PlayerBodyColorData()));
}

void PlayerCustomizationMenu::ChangePlayerColor(const SliderColorPicker::Data& data) {
    if (engine::GameObject* button = changeColorBtn.Get()) button->SetActive(!CompareRGB(data.color, savedData.color, 3));
    if (playerBodyMaterial) playerBodyMaterial->SetColor(data.color);
}

bool PlayerCustomizationMenu::CompareRGB(const engine::Color& a, const engine::Color& b, int precision) const {
    return AreEqual(a.r, b.r, precision) && AreEqual(a.g, b.g, precision) && AreEqual(a.b, b.b, precision);
}

bool PlayerCustomizationMenu::AreEqual(double a, double b, int precision) {
    // The bound is strict. With precision 3 it is 0.001, so 0.5 and 0.5004 count as equal while
    // 0.5 and 0.502 do not.
    return std::fabs(a - b) < std::pow(10.0, -precision);
}


void PlayerCustomizationMenu::Listener_RW_ApplyColor() {
    AudioPlayer::PlayButtonClick();
    // A reward that comes after this screen is gone is dropped.
    RewardedAd::ShowFor(*this, [this] { ApplyColor(); });
}

void PlayerCustomizationMenu::ApplyColor() {
    // The selection is read when the reward arrives, not when the button was clicked, so a slider
    // moved in between decides the colour.
    const SliderColorPicker* picker = colorPicker.Get();
    if (!picker) {
        engine::Log::Error("The customization screen has no colour picker; nothing to apply.", this);
        return;
    }
    GameConstants::SetPlayerBodyColorData(picker->SelectedData().ToJson());
    // Hidden by hand, because the button is otherwise only judged again at the next pick.
    if (engine::GameObject* button = changeColorBtn.Get()) button->SetActive(false);
}

void PlayerCustomizationMenu::Listener_OnLeftBtn() {
    AudioPlayer::PlayButtonClick();
    MenuSystem::GoBack(*this);
}
