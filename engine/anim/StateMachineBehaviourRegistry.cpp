/*
 * Maps behaviour class names to factories and builds instances through them. A name has to be
 * registered before Create asks for it, or Create returns null with a message.
 */
#include "engine/anim/StateMachineBehaviourRegistry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>>& Factories() {
    // Being local to the function, the map is built on first use, whatever the order of static
    // initialisers.
    static std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviourRegistry::RegisterFactory(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory.
    Factories()[name] = std::move(factory);
}

bool StateMachineBehaviourRegistry::IsRegistered(std::string_view name) {
    return Factories().count(name) != 0;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(const AnimatorBehaviourDesc& desc,
                                                                             std::string& error) {
    auto it = Factories().find(desc.type);
    if (it == Factories().end()) {
        error = "no state behaviour class named \"" + desc.type + "\"";
        return nullptr;
    }
    std::string why;
    auto b = it->second(desc.fields, why);
    // On success, error is left untouched.
    if (!b) error = desc.type + ": " + why;
    return b;
}

}  // namespace engine
