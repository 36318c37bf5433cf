#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::Bind(ClassBuilder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable);
}

}  // namespace engine
