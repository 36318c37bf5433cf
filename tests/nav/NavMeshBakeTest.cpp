#include "support/WorldFixture.h"

#include <string>
#include <vector>

#include "engine/nav/NavClasses.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsClasses.h"

namespace navtest {

using namespace engine;

// Ground scenes and a chapter scene on top, loaded as the story loads a
// chapter: the ground alone, a few frames, then the chapter added.
class NavMeshBakeTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterPhysicsClasses();
        RegisterNavClasses();
        const std::string rock =
            R"({"id": "rock", "name": "Rock", "transform": {"position": [3, 1, 3]},
                "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                               {"type": "NavMeshWalkable", "fields": {"area": 1}}]})";
        const std::string walker =
            R"({"id": "walker", "name": "Walker", "transform": {"position": [-3, 0, -3]},
                "components": [{"type": "NavMeshAgent"}]})";
        WriteContent({{"build.json", R"({"scenes": ["Ground", "WideGround", "ThinAgents", "Chapter", "Lobby"]})"},
                      {"scenes/Ground.json", Scene({Floor(10, 0.5f)})},
                      {"scenes/WideGround.json", Scene({Floor(12, 0.5f)})},
                      {"scenes/ThinAgents.json", Scene({Floor(10, 0.3f)})},
                      {"scenes/Chapter.json", Scene({rock, walker})},
                      {"scenes/Lobby.json", Scene({})}});
        OpenContent();
    }

    static std::string Floor(int size, float agentRadius) {
        const std::string s = std::to_string(size);
        return R"({"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
                   "components": [{"type": "BoxCollider", "fields": {"size": [)" + s + ", 1, " + s + R"(]}},
                                  {"type": "NavMeshWalkable", "fields": {"area": 0}},
                                  {"type": "NavMeshSurface", "fields": {"agentRadius": )" +
               std::to_string(agentRadius) + "}}]}";
    }
    static std::string Scene(const std::vector<std::string>& objects) {
        std::string text = R"({"objects": [)";
        for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
        return text + "]}";
    }

    void LoadChapter(const std::string& ground) {
        world->Scenes().LoadNow(ground, LoadSceneMode::Single);
        Frames(3);
        world->Scenes().LoadNow("Chapter", LoadSceneMode::Additive);
        Frames(3);
    }
    int Bakes() { return NavMeshSystem::Of(*world).BakeCount(); }
};

TEST_F(NavMeshBakeTest, AChapterBakesOnceAfterBothScenesWithTheRockOfTheSecond) {
    LoadChapter("Ground");
    EXPECT_EQ(Bakes(), 1);
    GameObject* walker = world->FindByName("Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.2f, NavMesh::AllAreas)) << "the rock cuts the mesh";
    EXPECT_EQ(Bakes(), 1);
}

// Each step loads a chapter on the given ground after the steps before it;
// the bake is kept while what it is made from hashes the same.
TEST_F(NavMeshBakeTest, ALoadBakesAgainOnlyWhenItsSourcesOrSettingsChanged) {
    struct Step {
        const char* ground;
        int bakes;
        const char* why;
    };
    const Step steps[] = {
        {"Ground", 1, "the first chapter bakes"},
        {"Ground", 1, "reloading the same chapter keeps its bake"},
        {"WideGround", 2, "a bigger floor is a changed source"},
        {"ThinAgents", 3, "thinner agents are changed settings"},
        {"ThinAgents", 3, "and that bake is kept in turn"},
        {"Ground", 4, "back to the first sources: only the last bake is kept"},
    };
    for (const Step& step : steps) {
        LoadChapter(step.ground);
        EXPECT_EQ(Bakes(), step.bakes) << step.ground << ": " << step.why;
        EXPECT_TRUE(world->FindByName("Walker")->GetComponent<NavMeshAgent>()->IsOnNavMesh()) << step.ground;
    }
    // A scene without walkable ground keeps the mesh there is.
    world->Scenes().LoadNow("Lobby", LoadSceneMode::Single);
    Frames(2);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_EQ(Bakes(), 4);
}

}  // namespace navtest
