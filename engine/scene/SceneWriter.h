#pragma once

#include "engine/core/Serial.h"

#include <filesystem>
#include <string>

namespace engine {

class Scene;
class World;

// Writes a loaded scene back as scene data, in the form the loader reads:
// objects parents first and siblings in order, each with the id it was loaded
// with (objects made since get one from their name), references by id,
// templates and assets by name, event bindings with their fixed arguments.
// Only fields that differ from a new component's are written, so the file
// keeps to what the scene sets. What the file cannot name (an object of
// another scene, an asset made at run time, the second of two components of
// one type on an object, a number that is not finite) is a ContentError
// naming the object, the component and the field.
class SceneWriter {
public:
    static OrderedJson Write(World& world, const Scene& scene);
    // Writes the scene to `path` through a temporary file and a rename, so a
    // failed save leaves the old file whole.
    static void Save(World& world, const Scene& scene, const std::filesystem::path& path);
    // The text written: two-space indents, short arrays of plain values on one line.
    static std::string Format(const OrderedJson& document);
};

}  // namespace engine
