/*
 * Holds the setters and the loader of a surface material. Each setter stores its value, within
 * limits for the numbers, and raises version_, which is how colliders notice a change. The loader
 * goes through the same setters, so values from content get the same limits as values set in play.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

void PhysicMaterial::SetDynamicFriction(float value) {
    // Friction has no upper limit; only negative values are raised to zero.
    data_.dynamicFriction = std::max(value, 0.0f);
    // Counts calls, not differences: storing the same value again raises it too.
    ++version_;
}

void PhysicMaterial::SetStaticFriction(float value) {
    data_.staticFriction = std::max(value, 0.0f);
    ++version_;
}

void PhysicMaterial::SetBounciness(float value) {
    // 1.5 becomes 1 and -0.2 becomes 0.
    data_.bounciness = std::clamp(value, 0.0f, 1.0f);
    ++version_;
}

void PhysicMaterial::SetFrictionCombine(PhysicMaterialCombine value) {
    data_.frictionCombine = value;
    ++version_;
}

void PhysicMaterial::SetBounceCombine(PhysicMaterialCombine value) {
    data_.bounceCombine = value;
    ++version_;
}

namespace {

struct MaterialRecord {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    template <class V>
    void Visit(V& v) {
        v("dynamicFriction", dynamicFriction);
        v("staticFriction", staticFriction);
        v("bounciness", bounciness);
        v("frictionCombine", frictionCombine);
        v("bounceCombine", bounceCombine);
    }
};


}  // namespace

std::shared_ptr<Asset> PhysicMaterial::Load(const std::string&, const Json& data, std::string& error) {
    MaterialRecord r;
    if (!ReadStrict(data, r, error)) return nullptr;
    auto m = std::make_shared<PhysicMaterial>();
    // These five calls leave a loaded material at version 5, so compare versions for a difference
    // rather than with zero.
    m->SetDynamicFriction(r.dynamicFriction);
    m->SetStaticFriction(r.staticFriction);
    m->SetBounciness(r.bounciness);
    m->SetFrictionCombine(r.frictionCombine);
    m->SetBounceCombine(r.bounceCombine);
    return m;
}

}  // namespace engine
