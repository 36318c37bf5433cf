/*
 * Ties a drawable component to its surroundings: it tells the event system when it appears or
 * goes, and finds its rect transform and canvas through its object and parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Bind(ClassBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    EventSystem::NoteComponentsChanged(*this);
}
void Graphic::OnDestroy() {
    EventSystem::NoteComponentsChanged(*this);
}

RectTransform* Graphic::GetRectTransform() {
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>()) return r;
    return gameObject()->AddComponent<RectTransform>();
}

// Starts at the graphic's own object, so a canvas beside it counts; the nearest canvas then names
// its root.
Canvas* Graphic::GetCanvas() const {
    for (Transform* t = transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c->RootCanvas();
    return nullptr;
}

}  // namespace engine
