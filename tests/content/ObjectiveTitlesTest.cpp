#include "support/GameFixture.h"

#include "engine/scene/ContentError.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"

#include <map>
#include <string>

// An objective's title is the stem of its progress keys in the preference
// store, which the whole game shares: two objectives of the same title, in
// any two scenes, would share their completion and check-point flags. (Within
// one scene the loader already refuses a repeated title.)
class ObjectiveTitlesTest : public testing_support::GameTest {};

TEST_F(ObjectiveTitlesTest, TitlesAreUniqueAcrossEveryShippedScene) {
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    std::map<std::string, std::string> sceneOfTitle;
    for (const auto& scene : world->Scenes().BuildList()) {
        try {
            world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        } catch (const engine::ContentError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        for (ObjectivesManager* manager : world->FindObjectsOfType<ObjectivesManager>(true))
            for (const engine::Ref<Objective>& objective : manager->objectives) {
                if (!objective) continue;
                auto [it, fresh] = sceneOfTitle.emplace(objective->title, scene);
                EXPECT_TRUE(fresh) << "the title \"" << objective->title << "\" of scene " << scene
                                   << " is already used in scene " << it->second;
            }
        Frames(1);
    }
}
