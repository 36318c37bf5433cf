#pragma once

namespace engine {

// Registers the rendering component classes (cameras).
void RegisterRenderClasses();

}  // namespace engine
