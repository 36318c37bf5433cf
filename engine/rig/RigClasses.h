#pragma once

namespace engine {

// Registers the camera rig's component classes (virtual cameras, their
// bodies, the brain, target groups).
void RegisterRigClasses();

}  // namespace engine
