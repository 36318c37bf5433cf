/*
 * Makes the user-interface components known to the engine's class registry and ties two asset
 * kinds to their loaders. It creates no component and reads no asset; it hands over types and
 * function pointers for later use.
 */
#include "engine/ui/UiClasses.h"

#include "engine/core/Reflection.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/ui/AutoHide.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiClasses() {
    ClassRegistry::Register<RectTransform>();
    ClassRegistry::Register<Canvas>();
    ClassRegistry::Register<Image>();
    ClassRegistry::Register<Text>();
    ClassRegistry::Register<Button>();
    ClassRegistry::Register<Toggle>();
    ClassRegistry::Register<ToggleGroup>();
    ClassRegistry::Register<Slider>();
    ClassRegistry::Register<InputField>();
    ClassRegistry::Register<AutoHide>();
    // The string is the key of the asset kind, so changing it here also means changing whatever
    // refers to the kind by name.
    AssetCatalogue::RegisterKind("sprites", &Sprite::Load);
    AssetCatalogue::RegisterKind("fonts", &Font::Load);
}

}  // namespace engine
