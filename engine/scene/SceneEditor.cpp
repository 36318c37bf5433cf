/*
 * Runs one named command on one object of a scene and writes the scene back if nothing went wrong.
 * RunCommand loads the scene, finds the object by path and the component by command, runs the
 * command and one tick, then reads the captured log before it saves. Every failure on the way is
 * an exception, so reaching the save means that the earlier steps succeeded.
 */
#include "engine/scene/SceneEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/SceneWriter.h"

namespace engine {

GameObject* SceneEditor::FindByPath(const Scene& scene, const std::string& path) {
    if (path.empty()) return nullptr;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // "Root/Child" gives two parts. A trailing slash adds an empty last part, which matches
        // just an object with an empty name.
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    GameObject* at = nullptr;
    // The first match is final at each step, with no going back: if two roots are called "A" and
    // only the second has a child "B", "A/B" finds nothing.
    for (GameObject* root : scene.RootObjects())
        if (root && root->Name() == parts.front()) {
            at = root;
            break;
        }
    for (std::size_t i = 1; at && i < parts.size(); ++i) {
        GameObject* next = nullptr;
        for (Transform* child : at->transform()->Children())
            if (child->gameObject()->Name() == parts[i]) {
                next = child->gameObject();
                break;
            }
        at = next;
    }
    return at;
}

Component* SceneEditor::FindCommandOwner(const GameObject& object, const std::string& command) {
    for (const auto& c : object.Components())
        if (c->GetClass().FindCommand(command)) return c.get();
    return nullptr;
}

SceneEditor::Outcome SceneEditor::RunCommand(World& world, const std::string& sceneName, const std::string& objectPath,
                                             const std::string& command) {
    // Edit mode is set before the load, so it already holds while the scene's objects come up.
    world.SetEditMode(true);
    Scene& scene = world.Scenes().LoadNow(sceneName, LoadSceneMode::Single);
    GameObject* object = FindByPath(scene, objectPath);
    if (!object) throw EditError("scene \"" + sceneName + "\" has no object \"" + objectPath + "\"");
    Component* owner = FindCommandOwner(*object, command);
    if (!owner) {
        // Collects what the object does offer for the message, in the form "Name" (Class),
        // separated by commas.
        std::string offered;
        for (const auto& c : object->Components())
            for (const CommandInfo* cmd : c->GetClass().Commands())
                offered += (offered.empty() ? "" : ", ") + ("\"" + cmd->name + "\" (" + c->GetClass().Name() + ")");
        throw EditError("no component of \"" + objectPath + "\" offers the command \"" + command + "\"; " +
                        (offered.empty() ? std::string("it offers none") : "it offers " + offered));
    }
    // The class name is copied before the command runs. The messages below use the copy, so they
    // do not depend on the component outliving its own command.
    Outcome outcome{owner->GetClass().Name(), {}};
    const CommandInfo* cmd = owner->GetClass().FindCommand(command);
    // A command that reports an error has not done its job: nothing is saved.
    LogCapture errors;
    try {
        cmd->run(*owner);
        // The tick is inside the try block, so an exception that reaches here from the edit frame
        // also prevents the save.
        world.Tick();
    } catch (const std::exception& e) {
        throw EditError("the command \"" + command + "\" of " + outcome.componentType + " failed: " + e.what() +
                        "; the scene was not saved");
    }
    // The capture began after the load, so error lines from loading do not count. Those from the
    // tick do, and they are reported under the command's name; warnings do not stop the save.
    for (const LogEntry& e : errors.Entries())
        if (e.level == LogLevel::Error)
            throw EditError("the command \"" + command + "\" of " + outcome.componentType + " reported: " + e.message +
                            "; the scene was not saved");
    auto file = world.Assets().ContentDir() / "scenes" / (sceneName + ".json");
    SceneWriter::Save(world, scene, file);
    outcome.file = file.string();
    return outcome;
}

}  // namespace engine
