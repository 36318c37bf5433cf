#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class Component;
class GameObject;
class Scene;
class World;

// A request the editor cannot carry out: no such object, no such command.
class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs an authoring command on a scene the way `lantern edit` does: the
// scene is loaded in edit mode, the command runs on the first component of
// the object that offers it, one edit frame lets the components that run
// while editing catch up, and the scene is written back to its file. A
// command that throws or writes an error line saves nothing.
class SceneEditor {
public:
    struct Outcome {
        std::string componentType;  // whose command ran
        std::string file;           // the scene file written
    };

    // The world must have its content open and no scene loaded yet; it is
    // put in edit mode. A bad scene throws ContentError (nothing is written),
    // a bad path or command EditError.
    static Outcome RunCommand(World& world, const std::string& sceneName, const std::string& objectPath,
                              const std::string& command);

    // The object at "Root/Child/Leaf" among the scene's roots (inactive ones
    // too); the first of equal names at each step.
    static GameObject* FindByPath(const Scene& scene, const std::string& path);
    // The first component of the object offering the command.
    static Component* FindCommandOwner(const GameObject& object, const std::string& command);
};

}  // namespace engine
