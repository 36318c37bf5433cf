#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Serial.h"

namespace engine {

// The behaviour classes controllers may name, listed by each library in its
// one registration function.
class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const Json& fields, std::string& error)>;

    // T is default-constructible and reads its fields through Visit.
    template <class T>
    static void Register(const std::string& name) {
        RegisterFactory(name, [](const Json& fields, std::string& error) -> std::unique_ptr<StateMachineBehaviour> {
            auto b = std::make_unique<T>();
            if (!ReadFields(fields, *b, error)) return nullptr;
            return b;
        });
    }
    static void RegisterFactory(const std::string& name, Factory factory);
    static bool IsRegistered(std::string_view name);

    // A new instance with its fields from the data; none, with the reason, on a fault.
    static std::unique_ptr<StateMachineBehaviour> Create(const AnimatorBehaviourDesc& desc, std::string& error);

private:
    template <class T>
    static bool ReadFields(const Json& fields, T& out, std::string& error) {
        return ReadStrict(fields, out, error);
    }
};

}  // namespace engine
