#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerialTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Bind(ClassBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { EventSystem::NoteComponentsChanged(*this); }
void Graphic::OnDestroy() { EventSystem::NoteComponentsChanged(*this); }

RectTransform* Graphic::GetRectTransform() {
    if (RectTransform* r = GetComponent<RectTransform>()) return r;
    return gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>(true);
    return c ? c->RootCanvas() : nullptr;
}

}  // namespace engine
