// libFuzzer target over every reader of content: scene files, templates,
// asset files, input scripts, the build list, config.json, the quality
// file and the navigation bakes of content/nav/. The first
// byte of an input picks the reader, the rest is the file's text. Bad
// content must end as a ContentError: any other exception, a crash, a leak
// or undefined behaviour is a finding.
//
// The readers run as the program runs them: files in a scratch copy of the
// shipped content, loaded into a fresh world that then plays a few frames.

#include "engine/core/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneRuntime.h"
#include "game/GameClasses.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

enum Reader : std::uint8_t { Scene, Template, Assets, InputScript, BuildList, Config, Quality, NavBake, kReaders };

fs::path& Dir() {
    static fs::path dir;
    return dir;
}

void Write(const fs::path& rel, const std::string& text) {
    std::ofstream out(Dir() / rel, std::ios::binary | std::ios::trunc);
    out << text;
}

// The shipped content plus an empty scene and a scene for the fuzzed text,
// both in the build list.
void MakeContent() {
    std::string pattern = (fs::temp_directory_path() / "lantern-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    Dir() = pattern;
    fs::copy(LANTERN_CONTENT_DIR, Dir(), fs::copy_options::recursive);
    Write("scenes/FuzzEmpty.json", R"({"objects": []})");
    Write("scenes/Fuzz.json", R"({"objects": []})");
    Write("build.json", R"({"scenes": ["Boot", "UI", "FuzzEmpty", "Fuzz"]})");
}

// A world over the scratch content, as the program opens it.
struct Session {
    engine::World world;
    Session() {
        world.Assets().Open(Dir());
        world.Scenes().OpenBuildList(Dir());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
    }
};

// Puts a file of the shipped set back after a reader that replaced it.
struct Restore {
    fs::path rel;
    std::string text;
    ~Restore() { Write(rel, text); }
};

void Run(Reader reader, const std::string& text) {
    switch (reader) {
        case Scene: {
            Write("scenes/Fuzz.json", text);
            Session s;
            s.world.Scenes().LoadNow("Fuzz", engine::LoadSceneMode::Single);
            s.Frames(3);
            break;
        }
        case Template: {
            Write("templates/Fuzz.json", text);
            Restore keep{"templates/Fuzz.json", R"({"objects": [{"id": "a"}]})"};
            Session s;
            s.world.Scenes().LoadNow("FuzzEmpty", engine::LoadSceneMode::Single);
            engine::GameObject* root = s.world.Assets().Template("Fuzz");
            s.world.Instantiate(*root);
            s.Frames(3);
            break;
        }
        case Assets: {
            Write("assets/zz_fuzz.json", text);
            Restore keep{"assets/zz_fuzz.json", "{}"};
            Session s;
            s.world.Scenes().LoadNow("FuzzEmpty", engine::LoadSceneMode::Single);
            s.Frames(1);
            break;
        }
        case InputScript: {
            auto source = engine::ScriptedInputSource::FromJson(engine::ParseContentJson(text, "fuzz input"));
            Session s;
            s.world.Scenes().LoadNow("FuzzEmpty", engine::LoadSceneMode::Single);
            s.world.EnsureSystem<engine::InputSystem>()->SetSource(std::move(source));
            for (int i = 0; i < 5; ++i) s.world.Step(0.25);
            break;
        }
        case BuildList: {
            Write("build.json", text);
            Restore keep{"build.json", R"({"scenes": ["Boot", "UI", "FuzzEmpty", "Fuzz"]})"};
            Session s;
            break;
        }
        case Config: {
            const engine::ConnectivitySettings before = engine::ConnectivityProbe::Settings();
            try {
                engine::ConnectivityProbe::ApplyConfig(engine::ParseContentJson(text, "config.json"), "config.json");
            } catch (...) {
                engine::ConnectivityProbe::Settings() = before;
                throw;
            }
            engine::ConnectivityProbe::Settings() = before;  // never reach out from a fuzz run
            break;
        }
        case Quality: {
            Session s;
            s.world.Scenes().LoadNow("FuzzEmpty", engine::LoadSceneMode::Single);
            const engine::Json data = engine::ParseContentJson(text, "quality.json");
            engine::QualitySettings::SetLevels(engine::QualitySettings::ReadLevels(data, "quality.json"));
            for (int level = -1; level < 4; ++level) engine::QualitySettings::SetQualityLevel(level);
            s.Frames(1);
            break;
        }
        case NavBake: {
            // A bake that decodes is added as a load adds it, then walked.
            const engine::NavMeshBake bake = engine::NavMeshBake::Decode(text, "nav/Fuzz.navmesh");
            engine::NavMeshWorld nav;
            std::string error;
            if (!nav.ImportTiles(bake.tiles, {}, error)) break;
            const glm::vec3 from(bake.tiles.origin[0], bake.tiles.origin[1], bake.tiles.origin[2]);
            const glm::vec3 to = from + glm::vec3(bake.tiles.tileWidth, 0.0f, bake.tiles.tileHeight);
            nav.SamplePosition(to, 5.0f, engine::kNavAllAreas);
            engine::NavMeshPath path;
            nav.CalculatePath(from, to, engine::kNavAllAreas, path);
            const engine::NavAgentId agent = nav.AddAgent(from);
            nav.SetDestination(agent, to);
            for (int i = 0; i < 5; ++i) nav.Update(0.25f);
            break;
        }
        case kReaders: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeContent();
    RegisterGameClasses();
    engine::ConnectivityProbe::Settings().url = "http://127.0.0.1:9/";
    engine::PlayerPrefs::Close();  // preferences in memory only
    std::atexit([] { fs::remove_all(Dir()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto reader = static_cast<Reader>(data[0] % kReaders);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        Run(reader, text);
    } catch (const engine::ContentError&) {
        // The answer to bad content.
    }
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
