/*
 * Checks the physics settings when the asset is loaded, refusing bad layers or pairs with a
 * message, and later copies them into a world without reporting problems of its own.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const {
    world.SetGravity(gravity);
    world.SetQueriesHitTriggers(queriesHitTriggers);
    // Names go in before the pairs, because NameToLayer below can only find names the table
    // already holds.
    for (const LayerName& l : layers) world.Layers().SetLayerName(l.index, l.name);
    for (const auto& pair : ignoreCollisions) {
        if (pair.size() != 2) continue;
        world.Layers().IgnoreLayerCollision(world.Layers().NameToLayer(pair[0]), world.Layers().NameToLayer(pair[1]));
    }
}

std::shared_ptr<Asset> PhysicsSettings::Load(const std::string&, const Json& data, std::string& error) {
    auto s = std::make_shared<PhysicsSettings>();
    if (!ReadStrict(data, *s, error)) return nullptr;
    // A scratch table, used to look up the pairs' names without touching a real world; it is
    // dropped on return.
    CollisionLayers names;
    for (const LayerName& l : s->layers) {
        if (!CollisionLayers::IsValid(l.index) || l.name.empty()) {
            error = "layer " + std::to_string(l.index) + " needs an index from 0 to 31 and a name";
            return nullptr;
        }
        names.SetLayerName(l.index, l.name);
    }
    for (const auto& pair : s->ignoreCollisions) {
        if (pair.size() != 2 || names.NameToLayer(pair[0]) < 0 || names.NameToLayer(pair[1]) < 0) {
            error = "every entry of \"ignoreCollisions\" names two known layers";
            return nullptr;
        }
    }
    return s;
}

}  // namespace engine
