#include "EditCommand.h"

#include "engine/EngineClasses.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneEditor.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

#include <cstdio>

namespace {
// Warnings and errors of the load and the command, for whoever runs the edit.
void PrintProblem(const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Debug) return;
    std::fprintf(stderr, "%s %s", engine::EnumName(e.level).c_str(), e.message.c_str());
    if (!e.context.empty()) std::fprintf(stderr, "  (%s)", e.context.c_str());
    std::fprintf(stderr, "\n");
}
}  // namespace

int EditCommand::Run(const std::string& contentDir) const {
    int sink = engine::Log::AddSink(PrintProblem);
    int status = 0;
    {
        engine::World world;
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        try {
            world.Assets().Open(contentDir);
            world.Scenes().OpenBuildList(contentDir);
            auto outcome = engine::SceneEditor::RunCommand(world, scene, object, command);
            std::printf("Ran \"%s\" of %s on \"%s\"; saved %s\n", command.c_str(), outcome.componentType.c_str(),
                        object.c_str(), outcome.file.c_str());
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
