// Must not compile: a class registered without its own declaration macro
// would answer with its base's class table entry and register the base again.
// tests/CMakeLists.txt compiles this file and expects the registration's
// message.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class Declared : public engine::Component {
    ENGINE_COMPONENT(Declared, engine::Component)
};

class Undeclared : public Declared {};

void RegisterBoth() {
    engine::ClassRegistry::Register<Declared>();
    engine::ClassRegistry::Register<Undeclared>();
}
