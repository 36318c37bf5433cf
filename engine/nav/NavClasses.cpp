/*
 * Enters the navigation components in the class registry, one Register call for each component
 * type.
 */
#include "engine/nav/NavClasses.h"

#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWalkable.h"

namespace engine {

void RegisterNavClasses() {
    ClassRegistry::Register<NavMeshAgent>();
    ClassRegistry::Register<NavMeshSurface>();
    ClassRegistry::Register<NavMeshWalkable>();
}

}  // namespace engine
