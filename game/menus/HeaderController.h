#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

// The shared top bar of a scene's screens: a left button with an icon and an
// optional label, and a coins button showing the stored coins. It has no
// behaviour of its own beyond the coins: each screen configures it when it
// opens and hands over its own click events.
class HeaderController : public engine::Component {
    ENGINE_COMPONENT(HeaderController, engine::Component)

public:
    static void Bind(engine::ClassBuilder<HeaderController>& b);

    // The buttons' click event objects themselves; setting one makes the
    // button raise the given object from then on.
    const std::shared_ptr<engine::ButtonClickedEvent>& OnLeftBtnClick() const { return leftBtn->OnClick(); }
    void SetOnLeftBtnClick(std::shared_ptr<engine::ButtonClickedEvent> event) { leftBtn->SetOnClick(std::move(event)); }
    const std::shared_ptr<engine::ButtonClickedEvent>& OnCoinBtnClick() const { return coinsBtn->OnClick(); }
    void SetOnCoinBtnClick(std::shared_ptr<engine::ButtonClickedEvent> event) {
        coinsBtn->SetOnClick(std::move(event));
    }

    void SetEnableShopBtn(bool value) { leftBtn->gameObject()->SetActive(value); }
    void SetEnableCoinsBtn(bool value) { coinsBtn->gameObject()->SetActive(value); }
    bool CoinBtnInteractable() const { return coinsBtn->Interactable(); }
    void SetCoinBtnInteractable(bool value) { coinsBtn->SetInteractable(value); }
    void SetLeftBtnSprite(std::shared_ptr<engine::Sprite> sprite) { leftBtnIconImage->SetSprite(std::move(sprite)); }
    // The label's text; a label that is not blank is shown and moves the
    // icon aside to make room for it.
    void SetLeftBtnText(const std::string& value);

    // Shows the stored coins as a plain number.
    void UpdateCoins();

    engine::Ref<engine::Button> leftBtn;
    engine::Ref<engine::Button> coinsBtn;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Image> leftBtnIconImage;
    engine::Ref<engine::Text> leftBtnText;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
