/*
 * Shows a message on a pooled toast, reusing a hidden one or adding a copy when all are busy.
 */
#include "game/menus/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
engine::Ref<ToastsManager> g_instance;
}

void ToastsManager::Bind(engine::ClassBuilder<ToastsManager>& b) {
    b.Field("toastsPool", &ToastsManager::toastsPool);
    b.Handler("ShowToast", &ToastsManager::ShowToast);
}

void ToastsManager::Awake() {
    g_instance = this;
}

engine::Ref<ToastsManager> ToastsManager::Instance() {
    // Serves callers that come before Awake has run, by searching the world and remembering the
    // result.
    if (!g_instance) g_instance = engine::FindFirstObjectOfType<ToastsManager>();
    return g_instance;
}

void ToastsManager::ShowToast(const std::string& message) {
    Toast* free = nullptr;
    // A toast counts as free while its own game object is inactive; empty pool entries are
    // skipped.
    for (const auto& t : toastsPool)
        if (t && !t->gameObject()->ActiveSelf()) {
            free = t.Get();
            break;
        }
    // The pool must hold at least one toast to copy, as at(0) throws on an empty one. The copy
    // joins the pool and is reused later.
    if (!free) {
        // Every toast is showing: the pool grows by a copy of its first one.
        const Toast& first = *toastsPool.at(0);
        free = engine::Instantiate(first, first.transform()->Parent());
        toastsPool.emplace_back(free);
    }
    free->ShowToast(message);
}
