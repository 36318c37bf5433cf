/*
 * Makes the rendering components known to the class registry and sets Material::Load as the loader
 * for the "materials" asset kind. It keeps no state and has no guard of its own, so a second call
 * would hand over the same classes again.
 */
#include "engine/render/RenderClasses.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterRenderClasses() {
    ClassRegistry::Register<Camera>();
    ClassRegistry::Register<Renderer>();
    ClassRegistry::Register<MeshRenderer>();
    ClassRegistry::Register<MeshFilter>();
    ClassRegistry::Register<LineRenderer>();
    ClassRegistry::Register<OutlineEffect>();
    ClassRegistry::Register<ParticleSystem>();
    ClassRegistry::Register<Light>();
    ClassRegistry::Register<TextMesh>();
    ClassRegistry::Register<TrailRenderer>();
    // Assets are entered by kind name and load function, unlike the components above, which are
    // entered by type.
    AssetCatalogue::RegisterKind("materials", &Material::Load);
}

}  // namespace engine
