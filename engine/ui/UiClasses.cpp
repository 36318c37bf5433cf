#include "engine/ui/UiClasses.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiClasses() {
    ClassRegistry::Register<Image>();
    ClassRegistry::Register<Text>();
}

}  // namespace engine
