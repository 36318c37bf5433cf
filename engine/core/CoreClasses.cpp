/*
 * Adds Transform to the class registry when called, not during static initialisation.
 */
#include "engine/core/CoreClasses.h"

#include "engine/core/Reflection.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreClasses() {
    ClassRegistry::Register<Transform>();
}

}  // namespace engine
