#include "support/GameFixture.h"
#include "support/TestScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneEditor.h"
#include "engine/scene/SceneWriter.h"
#include "game/blocks/FenceWireLoops.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class EditedContentTest : public testing_support::GameTest {
protected:
    // A copy of the shipped content to save into.
    void CopyContent() {
        WriteContent({});
        fs::copy(LANTERN_CONTENT_DIR, contentDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        OpenContent();
    }
    std::string SaveAgain(const std::string& scene) {
        engine::Scene& loaded = world->Scenes().LoadNow(scene, engine::LoadSceneMode::Single);
        engine::SceneWriter::Save(*world, loaded, contentDir / "scenes" / (scene + ".json"));
        return engine::SceneWriter::Format(engine::SceneWriter::Write(*world, loaded));
    }
};

// Saving a scene and loading the saved file gives what was saved: every
// shipped scene, written in edit mode, reads back to the same text.
TEST_F(EditedContentTest, EveryShippedSceneSavesAndLoadsBackTheSame) {
    world->SetEditMode(true);
    CopyContent();
    for (const std::string& scene : world->Scenes().BuildList()) {
        try {
            const std::string first = SaveAgain(scene);
            const std::string second = SaveAgain(scene);
            EXPECT_EQ(first, second) << scene;
        } catch (const engine::ContentError& e) {
            ADD_FAILURE() << scene << ": " << e.what();
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The test fence scene's wire is what "Create Fence" builds from its own fields.
TEST_F(EditedContentTest, TheFenceSceneHoldsTheCoilItsCommandBuilds) {
    WriteContent({});
    testing_support::CopyContentWithTestScenes(contentDir);
    OpenContent();
    engine::Scene& scene = world->Scenes().LoadNow("Chapter1Fence", engine::LoadSceneMode::Single);
    engine::GameObject* wire = engine::SceneEditor::FindByPath(scene, "Fence/Wire");
    ASSERT_NE(wire, nullptr);
    auto* shipped = wire->GetComponent<engine::LineRenderer>();
    auto* fence = wire->GetComponent<FenceWireLoops>();
    ASSERT_TRUE(shipped && fence);

    // The same fields on a fresh line, and the command run once.
    engine::GameObject* fresh = world->CreateGameObject("Fresh");
    auto* line = fresh->AddComponent<engine::LineRenderer>();
    auto* copy = fresh->AddComponent<FenceWireLoops>();
    copy->loopIncrement = fence->loopIncrement;
    copy->numLoops = fence->numLoops;
    copy->radius = fence->radius;
    copy->numSegments = fence->numSegments;
    copy->lineMaterial = fence->lineMaterial;
    FenceWireLoops::StaticClass().FindCommand("Create Fence")->run(*copy);

    EXPECT_EQ(shipped->PositionCount(), fence->numLoops * fence->numSegments);
    EXPECT_GT(shipped->PositionCount(), 0);
    EXPECT_EQ(shipped->positions, line->positions) << "the saved points are exactly the built ones";
    EXPECT_EQ(shipped->StartWidth(), 0.1f);
    EXPECT_EQ(shipped->EndWidth(), 0.1f);
    ASSERT_TRUE(shipped->SharedMaterial());
    EXPECT_EQ(shipped->SharedMaterial()->Name(), "FenceWire");
    EXPECT_FALSE(shipped->UseWorldSpace());
}

}  // namespace
