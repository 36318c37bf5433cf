#pragma once

namespace engine {

// Registers the animation components and the controller asset kind. Safe to
// call more than once. State behaviour classes are listed separately, with
// StateMachineBehaviourRegistry::Register, by the library that has them.
void RegisterAnimClasses();

}  // namespace engine
