/*
 * Carries out one edit of a content folder from start to finish. Run routes logged problems to
 * standard error, builds a world, registers the classes and opens the assets and the build list;
 * then it either bakes navigation for a list of scenes or runs one command on one object. Success
 * prints a line to standard output, while a content or edit error becomes a message and status 1.
 */
#include "EditCommand.h"

#include "engine/EngineClasses.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneEditor.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Warnings and errors of the load and the command, for whoever runs the edit.
void PrintProblem(const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Debug) return;
    std::fprintf(stderr, "%s %s", engine::EnumName(e.level).c_str(), e.message.c_str());
    if (!e.context.empty()) std::fprintf(stderr, "  (%s)", e.context.c_str());
    std::fprintf(stderr, "\n");
}

// "A,B" as {"A", "B"}.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // Without a further comma, find gives npos, which min turns into the text's end. For "A,,B"
    // the pieces start at 0, 2 and 3: the empty one at 2 is skipped, and the next start, 5, ends
    // the loop. An empty text gives an empty list.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from) out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}
}  // namespace

int EditCommand::Run(const std::string& contentDir) const {
    int sink = engine::Log::AddSink(PrintProblem);
    int status = 0;
    {
        // The inner block destroys the world before the sink is removed, so a problem logged
        // during its teardown is still printed.
        engine::World world;
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        try {
            world.Assets().Open(contentDir);
            world.Scenes().OpenBuildList(contentDir);
            if (bakeNav) {
                const auto file = engine::NavMeshBake::Author(world, SplitList(scene));
                std::printf("Baked the navigation of %s; saved %s\n", scene.c_str(), file.string().c_str());
            } else {
                auto outcome = engine::SceneEditor::RunCommand(world, scene, object, command);
                std::printf("Ran \"%s\" of %s on \"%s\"; saved %s\n", command.c_str(),
                            outcome.componentType.c_str(), object.c_str(), outcome.file.c_str());
            }
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "lantern edit: bad content: %s\n", e.what());
            status = 1;
        } catch (const engine::EditError& e) {
            std::fprintf(stderr, "lantern edit: %s\n", e.what());
            status = 1;
        }
    }
    engine::Log::RemoveSink(sink);
    return status;
}
