/*
 * Turns a file name from asset data into a path under the current world's content folder, judging
 * the name by its text before the disk is asked.
 */
#include "engine/scene/ContentFile.h"

#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

bool ResolveContentFile(const std::string& relative, std::filesystem::path& out, std::string& error) {
    std::filesystem::path rel(relative);
    // The root name test catches Windows names such as "C:a.ttf", which have a drive but are not
    // absolute.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) {
        error = "\"" + relative + "\" must be a file name inside the content folder";
        return false;
    }
    // Whole path parts are compared: "fonts/../a.ttf" is refused, "a..b.ttf" is not.
    for (const auto& part : rel)
        if (part == "..") {
            error = "\"" + relative + "\" must be a file name inside the content folder";
            return false;
        }
    // Asset files are read while their world is the current one.
    World* world = World::Current();
    std::filesystem::path dir = world ? world->Assets().ContentDir() : std::filesystem::path();
    out = dir / rel;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(out, ec)) {
        error = "no file " + out.string();
        return false;
    }
    return true;
}

}  // namespace engine
