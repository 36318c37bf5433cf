/*
 * Keeps a renderer's material slots and makes private copies on demand. GetMaterial and
 * GetMaterials go through OwnCopy, which puts the copy into sharedMaterials and notes it in
 * copies_. A slot counts as own while both lists point to the same material, so putting another
 * one in the slot ends that without any bookkeeping.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::Bind(ClassBuilder<Renderer>& b) {
    b.Field("sharedMaterials", &Renderer::sharedMaterials);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials = std::move(materials);
}

bool Renderer::HasOwnMaterial(int slot) const {
    // copies_ grows only in OwnCopy and may be shorter than sharedMaterials, so both sizes are
    // checked.
    if (slot < 0 || std::size_t(slot) >= sharedMaterials.size() || std::size_t(slot) >= copies_.size()) return false;
    const auto& m = sharedMaterials[std::size_t(slot)];
    return m && m == copies_[std::size_t(slot)];
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    std::shared_ptr<Material>& m = sharedMaterials[slot];
    if (!m) return nullptr;
    if (copies_.size() < sharedMaterials.size()) copies_.resize(sharedMaterials.size());
    // A slot refilled since its last copy differs here and is copied afresh.
    if (m != copies_[slot]) {
        m = std::make_shared<Material>(*m);
        copies_[slot] = m;
    }
    return m;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    return sharedMaterials.empty() ? nullptr : OwnCopy(0);
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(sharedMaterials.size());
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

}  // namespace engine
