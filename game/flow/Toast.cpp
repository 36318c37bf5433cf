/*
 * Writes the label before activating the object, so the toast does not appear with its previous
 * message; both references must be set.
 */
#include "game/flow/Toast.h"

#include "engine/core/GameObject.h"

void Toast::Bind(engine::ClassBuilder<Toast>& b) {
    b.Field("textComponent", &Toast::textComponent).Field("toastObject", &Toast::toastObject);
    b.Handler("ShowToast", &Toast::ShowToast);
}

void Toast::ShowToast(const std::string& message) {
    textComponent->SetText(message);
    toastObject->SetActive(true);
}
