#pragma once

namespace engine {

// Registers the rendering component classes (cameras, renderers, lines,
// outlines) and the "materials" asset kind.
void RegisterRenderClasses();

}  // namespace engine
