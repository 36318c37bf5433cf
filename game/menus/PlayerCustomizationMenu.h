#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/menus/Menu.h"
#include "game/menus/SliderColorPicker.h"

#include <memory>

// The customization screen: the slider previews a body colour on the hero's
// material at once, and a completed rewarded ad applies it (stores it in
// the settings store). The apply button shows only while the preview
// differs from the stored colour.
class PlayerCustomizationMenu : public MenuSystem::Menu {
    ENGINE_COMPONENT(PlayerCustomizationMenu, MenuSystem::Menu)

public:
    static void Bind(engine::ClassBuilder<PlayerCustomizationMenu>& b);

    const SliderColorPicker::Data& SavedData() const { return savedData; }
    // Logs the warning "Updating Save data".
    void SetSavedData(const SliderColorPicker::Data& value);

    // Reads the stored colour back into SavedData.
    void UpdateSavedData();
    // The preview: the body material takes the colour, and the apply
    // button shows exactly when it differs from the stored one.
    void ChangePlayerColor(const SliderColorPicker::Data& data);
    // r, g and b each within 10^-precision; alpha is not compared.
    bool CompareRGB(const engine::Color& a, const engine::Color& b, int precision) const;
    static bool AreEqual(double a, double b, int precision);

    void Listener_RW_ApplyColor();
    // The reward: stores the picked colour and hides the apply button.
    void ApplyColor();
    void Listener_OnLeftBtn();

    engine::Ref<SliderColorPicker> colorPicker;
    engine::Ref<engine::GameObject> changeColorBtn;
    std::shared_ptr<engine::Material> playerBodyMaterial;
    SliderColorPicker::Data savedData;

protected:
    void OnMenuOpen() override;
    void OnMenuClose() override;

private:
};
