#include "engine/core/CoreClasses.h"

#include "engine/core/Reflection.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

void RegisterCoreClasses() {
    ClassRegistry::Register<Transform>();
    AssetCatalogue::RegisterKind("curves", [](const std::string&, const Json& data, std::string& error) {
        auto asset = std::make_shared<CurveAsset>();
        if (!AnimationCurve::FromJson(data, asset->curve, error)) return std::shared_ptr<Asset>();
        return std::static_pointer_cast<Asset>(asset);
    });
}

}  // namespace engine
