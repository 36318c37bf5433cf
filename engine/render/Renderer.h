#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object with one material per slot, headless: the state only.
// The shared materials are the assets as content names them, and changing
// one changes every renderer that uses it. Asking for `GetMaterial()` (or
// `GetMaterials()`) gives this renderer its own copy of a slot's material on
// first use, so later changes stay on this renderer; the shared asset is
// left alone.
//
// Scene data: "sharedMaterials": [{"asset": "HeroBody"}, ...].
class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)

public:
    static void Bind(ClassBuilder<Renderer>& b);

    // The first slot; none when the renderer has no slot.
    std::shared_ptr<Material> SharedMaterial() const;
    // Sets the first slot (adding it when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return sharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The first slot's material as this renderer's own copy, made the first
    // time it is asked for; none when the slot is empty.
    std::shared_ptr<Material> GetMaterial();
    // Puts a material in the first slot as it is (not copied).
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Every slot as this renderer's own copy.
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    // Whether a slot holds this renderer's own copy.
    bool HasOwnMaterial(int slot) const;

    std::vector<std::shared_ptr<Material>> sharedMaterials;

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);
    // The copies this renderer made, by slot; a slot is its own while it still holds that copy.
    std::vector<std::shared_ptr<Material>> copies_;
};

}  // namespace engine
