/*
 * Keeps the layer names and a symmetric matrix of colliding pairs, one row of bits per layer.
 * Setters ignore a layer number out of range, and each change of the matrix raises the version.
 */
#include "engine/physics/CollisionLayers.h"

namespace engine {

CollisionLayers::CollisionLayers() {
    rows_.fill(kAllLayers);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycastLayer] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void CollisionLayers::SetLayerName(int layer, std::string name) {
    if (IsValid(layer)) names_[layer] = std::move(name);
}

const std::string& CollisionLayers::LayerToName(int layer) const {
    static const std::string none;
    return IsValid(layer) ? names_[layer] : none;
}

int CollisionLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

LayerBits CollisionLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerBits mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void CollisionLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!IsValid(a) || !IsValid(b)) return;
    if (ignore) {
        // Both rows change together so the pair reads the same in either order: ignoring (1, 4)
        // clears bit 4 of row 1 and bit 1 of row 4.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    } else {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    }
    ++version_;
}

bool CollisionLayers::GetIgnoreLayerCollision(int a, int b) const {
    // Validity is tested first because LayersCollide would read a bad number as layer 0.
    return IsValid(a) && IsValid(b) && !LayersCollide(a, b);
}

}  // namespace engine
