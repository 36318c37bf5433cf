#include "StartScene.h"

#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "game/flow/InitialSceneLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/story/StoryManager.h"

#include <filesystem>

namespace {

// Story records read outside a scene load: assets (the cards' icons) come
// from the catalogue; members this reader does not know are left to the
// scene's own load to judge.
class StoryRecordContext final : public engine::PlainReadContext {
public:
    explicit StoryRecordContext(engine::AssetCatalogue& assets) : assets_(assets) {}
    std::shared_ptr<engine::Asset> ResolveAsset(const std::string& name) override { return assets_.Find(name); }

private:
    engine::AssetCatalogue& assets_;
};

struct Story {
    std::vector<StoryManager::StoryData> stories;
    std::vector<StoryManager::StoryData> miniGames;
};

// The fields of the first StoryManager in the scene files of the build list.
Story ReadStory(engine::World& world) {
    Story story;
    const std::filesystem::path scenes = world.Assets().ContentDir() / "scenes";
    for (const std::string& name : world.Scenes().BuildList()) {
        const std::string file = (scenes / (name + ".json")).string();
        if (!std::filesystem::exists(file)) continue;  // its own load reports it
        const engine::Json doc = engine::ReadContentFile(file);
        const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
        if (objects == doc.end() || !objects->is_array()) continue;
        for (const engine::Json& object : *objects) {
            const auto components = object.is_object() ? object.find("components") : object.end();
            if (components == object.end() || !components->is_array()) continue;
            for (const engine::Json& component : *components) {
                // A malformed component is left to the scene's own load to report.
                const auto type = component.is_object() ? component.find("type") : component.end();
                if (type == component.end() || !type->is_string() || *type != "StoryManager") continue;
                const auto fields = component.find("fields");
                if (fields == component.end() || !fields->is_object()) return story;
                StoryRecordContext ctx(world.Assets());
                for (auto [key, list] : {std::pair{"stories", &story.stories}, {"miniGames", &story.miniGames}}) {
                    const auto value = fields->find(key);
                    if (value == fields->end()) continue;
                    if (!engine::Serial<std::vector<StoryManager::StoryData>>::Read(*value, *list, ctx))
                        throw engine::ContentError(file + ": StoryManager \"" + key + "\": " + ctx.Error());
                }
                return story;
            }
        }
    }
    return story;
}

}  // namespace

std::optional<std::vector<std::string>> StartScene::Resolve(engine::World& world, const std::string& name) {
    const std::vector<std::string>& build = world.Scenes().BuildList();
    if (!build.empty() && name == build.front()) return std::nullopt;
    const Story story = ReadStory(world);
    for (const StoryManager::StoryData& chapter : story.stories)
        if (chapter.sceneName == name) {
            if (chapter.envScene.empty()) return std::vector<std::string>{name};
            return std::vector<std::string>{chapter.envScene, name};
        }
    if (world.Scenes().BuildIndexOf(name) >= 0) return std::vector<std::string>{name};

    // Mini-games and scenes are scenes of the build list; a chapter may name
    // one that is not, and then it cannot be started either.
    auto list = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
        return out.empty() ? std::string("none") : out;
    };
    std::vector<std::string> chapters, miniGames;
    for (const auto& s : story.stories) chapters.push_back(s.sceneName);
    for (const auto& s : story.miniGames) miniGames.push_back(s.sceneName);
    throw UnknownName("no chapter, mini-game or scene is named \"" + name + "\"; chapters: " + list(chapters) +
                      "; mini-games: " + list(miniGames) + "; scenes: " + list(build));
}

void StartScene::Open(engine::World& world, const std::vector<std::string>& scenes) {
    std::vector<InitialSceneLoader*> loaders = world.FindObjectsOfType<InitialSceneLoader>();
    engine::Ref<LoadingScreen> screen = LoadingScreen::Instance();
    if (scenes.size() == 1 && !loaders.empty()) {
        // One scene: the loaders open it as they would their own, when they start.
        for (InitialSceneLoader* loader : loaders) loader->sceneName = scenes.front();
        return;
    }
    for (InitialSceneLoader* loader : loaders) loader->callOnStart = false;
    if (screen && scenes.size() > 1) {
        // The delay and the bar (no fade) of a chapter loaded by the story.
        screen->OpenScenes(scenes, 2.0f, true, {}, false);
        return;
    }
    for (std::size_t i = 0; i < scenes.size(); ++i)
        engine::SceneManager::LoadScene(scenes[i], i == 0 ? engine::LoadSceneMode::Single
                                                          : engine::LoadSceneMode::Additive);
}
