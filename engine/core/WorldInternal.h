#pragma once

// Helpers the world's sources share; not part of the engine's interface.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace engine::world_detail {

constexpr double kTimeEpsilon = TimeState::kEpsilon;

inline void LogException(const LogContext* context, const char* what) { Log::Error(what, context); }

// The message of the exception being handled; game code may throw things
// that are not std::exception, and those must not cross the loop either.
inline std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Runs a callback; whatever it throws becomes an error line about `context`
// and goes no further. False when it threw.
template <class F>
bool Guarded(const LogContext* context, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogException(context, CurrentExceptionText().c_str());
        return false;
    }
}

// Parents before children, siblings in order. Walked with its own stack: a
// scene's parent chain can be as deep as its content makes it.
inline void Preorder(GameObject& root, std::vector<GameObject*>& out) {
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* g = pending.back();
        pending.pop_back();
        out.push_back(g);
        const auto& children = g->transform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back((*it)->gameObject());
    }
}

}  // namespace engine::world_detail
