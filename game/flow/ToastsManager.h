#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/Toast.h"

#include <string>
#include <vector>

// The scene's pool of toast views: a message goes to the first toast whose
// object is hidden, and a busy pool grows by copying its first toast.
class ToastsManager : public engine::Component {
    ENGINE_COMPONENT(ToastsManager, engine::Component)

public:
    static void Bind(engine::ClassBuilder<ToastsManager>& b);

    // The registered pool, else the first one found in the scene (kept from then on).
    static engine::Ref<ToastsManager> Instance();

    void ShowToast(const std::string& message);

    std::vector<engine::Ref<Toast>> toastsPool;

protected:
    void Awake() override;
};
