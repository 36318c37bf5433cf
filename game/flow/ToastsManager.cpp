#include "game/flow/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flow/PlayEvents.h"

void ToastsManager::Bind(engine::ClassBuilder<ToastsManager>& b) {
    b.Field("toastsPool", &ToastsManager::toastsPool);
    b.Handler("ShowToast", &ToastsManager::ShowToast);
}

void ToastsManager::Awake() {
    engine::SceneInstance<ToastsManager>::Register(*this);
    // Anything may ask for a toast through the play events; the scene's pool
    // (the one registered last) shows it, once.
    PlayEvents::Current().toastRequested.Subscribe(
        this,
        [this](const std::string& message) {
            if (Instance().Get() == this) ShowToast(message);
        },
        this);
}

engine::Ref<ToastsManager> ToastsManager::Instance() {
    return engine::SceneInstance<ToastsManager>::Get();
}

void ToastsManager::ShowToast(const std::string& message) {
    Toast* free = nullptr;
    for (const auto& t : toastsPool)
        if (t && !t->gameObject()->ActiveSelf()) {
            free = t.Get();
            break;
        }
    if (!free) {
        // Every toast is showing: the pool grows by a copy of its first one.
        // Without one there is nothing to copy; the caller's own work goes on.
        if (toastsPool.empty() || !toastsPool[0]) {
            engine::Log::Error("The toast pool has no first toast to copy; \"" + message + "\" is not shown.", this);
            return;
        }
        const Toast& first = *toastsPool[0];
        free = engine::Instantiate(first, first.transform()->Parent());
        toastsPool.emplace_back(free);
    }
    free->ShowToast(message);
}
