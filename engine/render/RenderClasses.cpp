#include "engine/render/RenderClasses.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterRenderClasses() {
    ClassRegistry::Register<Camera>();
}

}  // namespace engine
