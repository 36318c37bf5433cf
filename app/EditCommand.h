#pragma once

#include <string>

// `lantern edit`: loads a scene of the content folder in edit mode, runs an
// authoring command on the component of an object that offers it, and saves
// the scene back to its file. A bad scene, object path or command is a
// message on standard error and exit status 1, and the file is left alone.
// With bakeNav it instead loads the comma-separated scenes as a chapter loads
// and writes their navigation bake to content/nav/.
class EditCommand {
public:
    std::string scene;
    std::string object;   // "Root/Child"
    std::string command;  // as the class names it ("Create Fence")
    bool bakeNav = false;

    int Run(const std::string& contentDir) const;
};
