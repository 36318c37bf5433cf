/*
 * Loads the bundled content in one world and turns each ContentError into a recorded failure, so a
 * single run reports every scene and template that throws and not just the first.
 */
#include "support/GameFixture.h"

#include "engine/scene/ContentError.h"

// Every scene of the build list and every template of the bundled content
// loads without a fault.
class ShippedContentTest : public testing_support::GameTest {};

TEST_F(ShippedContentTest, EveryShippedSceneAndTemplateLoads) {
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    // An empty build list would let the loop below pass without loading a scene.
    ASSERT_FALSE(world->Scenes().BuildList().empty());
    for (const auto& scene : world->Scenes().BuildList()) {
        try {
            world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        } catch (const engine::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
        Frames(2);
    }
    for (const auto& name : world->Assets().TemplateNames()) {
        try {
            EXPECT_NE(world->Assets().Template(name), nullptr) << name;
        } catch (const engine::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Catches faults that were logged and not thrown.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
