#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The 32 named layers and which pairs of them collide. Every pair collides
// until told otherwise. The first layers carry the usual built-in names.
class CollisionLayers {
public:
    CollisionLayers();

    void SetLayerName(int layer, std::string name);
    const std::string& LayerToName(int layer) const;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names are skipped.
    LayerBits GetMask(std::initializer_list<std::string_view> names) const;

    // Symmetric: switching a pair off stops both contacts and events between them.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (rows_[Clamp(a)] >> Clamp(b) & 1u) != 0; }
    // The layers that layer `layer` collides with.
    LayerBits CollisionMask(int layer) const { return rows_[Clamp(layer)]; }

    static bool IsValid(int layer) { return layer >= 0 && layer < kLayerCount; }

    // Grows with every change of the matrix, so a world knows to re-filter its pairs.
    unsigned Version() const { return version_; }

private:
    static int Clamp(int layer) { return IsValid(layer) ? layer : 0; }

    std::array<std::string, kLayerCount> names_;
    std::array<LayerBits, kLayerCount> rows_;
    unsigned version_ = 0;
};

}  // namespace engine
