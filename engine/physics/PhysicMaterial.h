#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// How a surface rubs and bounces, shared by every collider that names it.
// Changes reach those colliders at the next physics step, so a material's
// friction may be varied while playing. Content lists materials under
// "physicMaterials" in content/assets/*.json:
//   {"physicMaterials": {"Tyre": {"dynamicFriction": 0.8, "staticFriction": 0.8, "bounciness": 0,
//                                 "frictionCombine": "Maximum", "bounceCombine": "Average"}}}
class PhysicMaterial final : public Asset {
public:
    float DynamicFriction() const { return data_.dynamicFriction; }
    void SetDynamicFriction(float value);
    float StaticFriction() const { return data_.staticFriction; }
    void SetStaticFriction(float value);
    float Bounciness() const { return data_.bounciness; }
    void SetBounciness(float value);
    PhysicMaterialCombine FrictionCombine() const { return data_.frictionCombine; }
    void SetFrictionCombine(PhysicMaterialCombine value);
    PhysicMaterialCombine BounceCombine() const { return data_.bounceCombine; }
    void SetBounceCombine(PhysicMaterialCombine value);

    const PhysicsMaterialData& Data() const { return data_; }
    // Grows with every change, so colliders know to pick the change up.
    unsigned Version() const { return version_; }

    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

private:
    PhysicsMaterialData data_;
    unsigned version_ = 0;
};

}  // namespace engine
