/*
 * Checks when a navigation mesh is baked, kept, or taken from a file in the content folder. The
 * fixture writes small ground scenes and a chapter scene, and tests load one on top of the other
 * and compare the bake and shipped counts of the world. A bake file is written by an authoring run
 * in its own world and picked up by a later load if its sources still match; otherwise the load
 * logs an error and bakes by itself. The last test damages such a file byte by byte and expects
 * the decoder to turn down each variant with its own reason.
 */
#include "support/WorldFixture.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ContentJson.h"
#include "engine/nav/NavClasses.h"
#include "engine/nav/NavMeshBake.h"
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
        // The rock spans 2 to 4 in x and z and stands on the floor at y = 0. Its area 1 takes
        // ground away from the mesh.
        const std::string rock =
            R"({"id": "rock", "name": "Rock", "transform": {"position": [3, 1, 3]},
                "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                               {"type": "NavMeshWalkable", "fields": {"area": 1}}]})";
        const std::string walker =
            R"({"id": "walker", "name": "Walker", "transform": {"position": [-3, 0, -3]},
                "components": [{"type": "NavMeshAgent"}]})";
        // WideGround differs from Ground in its floor size and ThinAgents in its agent radius, so
        // that each changes another part of what a bake is made from. Lobby has no objects, hence
        // no walkable ground.
        WriteContent({{"build.json", R"({"scenes": ["Ground", "WideGround", "ThinAgents", "Chapter", "Lobby"]})"},
                      {"scenes/Ground.json", Scene({Floor(10, 0.5f)})},
                      {"scenes/WideGround.json", Scene({Floor(12, 0.5f)})},
                      {"scenes/ThinAgents.json", Scene({Floor(10, 0.3f)})},
                      {"scenes/Chapter.json", Scene({rock, walker})},
                      {"scenes/Lobby.json", Scene({})}});
        // The content has to be written before it is opened.
        OpenContent();
    }

    // Gives the JSON of a square floor whose top is at y = 0, with the surface settings on the
    // same object. Size 10 becomes "size": [10, 1, 10].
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
        // A comma goes before every object but the first, so an empty list still gives valid JSON.
        for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
        return text + "]}";
    }

    void LoadChapter(const std::string& ground) {
        world->Scenes().LoadNow(ground, LoadSceneMode::Single);
        // These frames give the ground alone time to bake. The counts in the tests show that it
        // does not: the one bake comes after the chapter is added.
        Frames(3);
        world->Scenes().LoadNow("Chapter", LoadSceneMode::Additive);
        Frames(3);
    }
    // Both counts belong to the world's navigation system and start again at 0 when Reopen makes a
    // new world.
    int Bakes() { return NavMeshSystem::Of(*world).BakeCount(); }
    int Shipped() { return NavMeshSystem::Of(*world).ShippedCount(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Error) out.push_back(e.message);
        return out;
    }

    // A fresh world over the same content folder, as a new run of the game.
    void Reopen() {
        // The old world goes away here with its objects, so pointers into it must not be used
        // afterwards. The classes registered in SetUp are not registered again, and the log is not
        // reset.
        world = std::make_unique<World>();
        OpenContent();
    }
    // Bakes ground and chapter as `lantern edit --bake-nav` does, in a world of its own.
    std::filesystem::path Author(const std::string& ground) {
        // A new world before the bake keeps earlier loads out of it, and another one after it lets
        // the caller count bakes from 0.
        Reopen();
        const std::filesystem::path file = NavMeshBake::Author(*world, {ground, "Chapter"});
        Reopen();
        return file;
    }
    void Ship(const std::string& bytes) {
        // Call Author first: an ofstream does not create the nav folder. The name is fixed, so the
        // file only matches a chapter loaded on "Ground". Binary mode keeps the bytes as they are
        // on every platform.
        std::ofstream(contentDir / "nav" / "Ground+Chapter.navmesh", std::ios::binary | std::ios::trunc) << bytes;
    }

    // What an agent and the queries make of the mesh: a path across and the
    // walker's way to a goal behind the rock over a second of frames.
    struct Walk {
        std::vector<glm::vec3> path;
        std::vector<glm::vec3> steps;
        // The raw tile bytes, so two meshes can be compared exactly and not just by how they are
        // walked.
        std::vector<std::vector<unsigned char>> tiles;
    };
    Walk WalkTheChapter() {
        Walk w;
        NavMeshPath path;
        // The straight line from corner to corner runs through (3, 3), the middle of the rock, so
        // the path has to bend.
        EXPECT_TRUE(NavMesh::CalculatePath({-4, 0, -4}, {4.5f, 0, 4.5f}, NavMesh::AllAreas, path));
        w.path = path.Corners();
        auto* agent = world->FindByName("Walker")->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(agent->SetDestination({4.5f, 0, 4.5f}));
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            // One position per frame: two walks are equal only if the agent was at the same place
            // at each of the 60 frames.
            w.steps.push_back(agent->transform()->Position());
        }
        w.tiles = NavMeshSystem::Of(*world).Navigation().ExportTiles().tiles;
        return w;
    }
};

TEST_F(NavMeshBakeTest, AChapterBakesOnceAfterBothScenesWithTheRockOfTheSecond) {
    LoadChapter("Ground");
    EXPECT_EQ(Bakes(), 1);
    GameObject* walker = world->FindByName("Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f, NavMesh::AllAreas));
    // The nearest mesh is at least 1 m away, from the rock's middle to its side, plus the agent
    // radius. A reach of 0.2 m finds none.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.2f, NavMesh::AllAreas)) << "the rock cuts the mesh";
    // Asked again after the queries, which must not set off a bake of their own.
    EXPECT_EQ(Bakes(), 1);
}

// Each step loads a chapter on the given ground after the steps before it;
// the bake is kept while what it is made from hashes the same.
TEST_F(NavMeshBakeTest, ALoadBakesAgainOnlyWhenItsSourcesOrSettingsChanged) {
    struct Step {
        const char* ground;
        // The total since the test began, not the bakes of this step, as all steps share one
        // world.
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
        // Each pass also shows the ground alone for three frames. Without the rock its sources
        // differ, so a bake at that point would raise the count even where the same chapter is
        // loaded again.
        LoadChapter(step.ground);
        EXPECT_EQ(Bakes(), step.bakes) << step.ground << ": " << step.why;
        EXPECT_TRUE(world->FindByName("Walker")->GetComponent<NavMeshAgent>()->IsOnNavMesh()) << step.ground;
    }
    // A scene without walkable ground keeps the mesh there is.
    world->Scenes().LoadNow("Lobby", LoadSceneMode::Single);
    Frames(2);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f, NavMesh::AllAreas));
    // Still the total after the last step: a scene with nothing to bake neither bakes nor clears
    // the mesh.
    EXPECT_EQ(Bakes(), 4);
}

TEST_F(NavMeshBakeTest, AShippedBakeIsAddedWithoutBakingAndWalksAsTheRuntimeBake) {
    LoadChapter("Ground");
    // Walked first, in the world that baked at run time; Author then replaces that world, and the
    // same walk is done on the shipped mesh.
    const Walk baked = WalkTheChapter();
    ASSERT_EQ(Bakes(), 1);

    const std::filesystem::path file = Author("Ground");
    EXPECT_EQ(file, contentDir / "nav" / "Ground+Chapter.navmesh") << "named after the scenes with walkable ground";
    LoadChapter("Ground");
    const Walk shipped = WalkTheChapter();
    EXPECT_EQ(Bakes(), 0);
    EXPECT_EQ(Shipped(), 1);
    // Without this, two empty paths would compare equal below and show nothing.
    EXPECT_FALSE(baked.path.empty());
    // Exact comparison, with no tolerance: the shipped tiles have to be the same bytes, so the
    // paths and steps on them come out the same too.
    EXPECT_EQ(shipped.path, baked.path);
    EXPECT_EQ(shipped.steps, baked.steps) << "the walker takes the same way, frame by frame";
    EXPECT_EQ(shipped.tiles, baked.tiles);
    EXPECT_TRUE(Errors().empty());

    // Reloading keeps the mesh there is, as it keeps a runtime bake.
    LoadChapter("Ground");
    EXPECT_EQ(Shipped(), 1);
}

TEST_F(NavMeshBakeTest, AShippedBakeOfOtherSourcesIsAnErrorNamingTheSceneAndTheLoadBakesInstead) {
    Author("Ground");
    // The ground is edited after its bake.
    WriteContent({{"scenes/Ground.json", Scene({Floor(12, 0.5f)})}});
    LoadChapter("Ground");
    EXPECT_EQ(Bakes(), 1);
    EXPECT_EQ(Shipped(), 0);
    EXPECT_TRUE(world->FindByName("Walker")->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(Errors().size(), 1u);
    const std::string error = Errors().front();
    EXPECT_NE(error.find("Scene 'Ground+Chapter'"), std::string::npos) << error;
    EXPECT_NE(error.find("lantern edit --scene Ground,Chapter --bake-nav"), std::string::npos) << error;

    // Moving ground at run time and baking again is no fault of the content.
    world->FindByName("Floor")->transform()->SetPosition({1, -0.5f, 0});
    EXPECT_TRUE(NavMeshSystem::Of(*world).Rebuild());
    EXPECT_EQ(Bakes(), 2);
    // Still the one error from the load: Rebuild bakes the moved floor without complaining about
    // the shipped file.
    EXPECT_EQ(Errors().size(), 1u);
}

// Each case breaks a sound bake in one way; Detour itself trusts its tile
// data, so each fault left unchecked would read or write out of bounds.
TEST_F(NavMeshBakeTest, ABakeFileThatDoesNotDecodeIsAContentErrorNamingTheFile) {
    const std::string sound = ReadContentBytes(Author("Ground"));
    const NavMeshBake bake = NavMeshBake::Decode(sound, "sound");
    // The offsets below point into the first tile, so there has to be one.
    ASSERT_FALSE(bake.tiles.tiles.empty());
    // The tiles are the end of the file: a 4-byte count, then for each tile a 4-byte length and
    // its data. Counting back from the end finds the count. With tiles of 100 and 200 bytes, n is
    // 104 + 204 = 308, so the count starts 312 bytes before the end.
    const std::size_t tilesAt = sound.size() - 4 - [&] {
        std::size_t n = 0;
        for (const auto& t : bake.tiles.tiles) n += 4 + t.size();
        return n;
    }();
    // Offsets inside the first tile's data, as Detour lays it out.
    const std::size_t tile0 = tilesAt + 8;
    int vertCount = 0;
    // Copied out with memcpy, as the tile may start at any offset in the string and need not be
    // aligned for an int.
    std::memcpy(&vertCount, sound.data() + tile0 + offsetof(dtMeshHeader, vertCount), 4);
    // The header is rounded up to a multiple of 4. The vertices follow it, each of them three
    // floats or 12 bytes, and after them come the polygons.
    const std::size_t verts = tile0 + ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3));
    const std::size_t poly0 = verts + std::size_t(vertCount) * 12;
    int polyCount = 0, maxLinkCount = 0;
    std::memcpy(&polyCount, sound.data() + tile0 + offsetof(dtMeshHeader, polyCount), 4);
    std::memcpy(&maxLinkCount, sound.data() + tile0 + offsetof(dtMeshHeader, maxLinkCount), 4);
    auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    // The detail meshes come after the polygons and the links, both rounded up to 4 bytes. Links
    // are counted by maxLinkCount, the room set aside for them.
    const std::size_t detail0 =
        poly0 + align4(sizeof(dtPoly) * std::size_t(polyCount)) + align4(sizeof(dtLink) * std::size_t(maxLinkCount));
    // Writes as many bytes as the type of v has, so the casts in the cases below matter: a polygon
    // corner is 2 bytes wide, a triangle count 1 byte, and a plain int would run over the fields
    // behind them.
    auto put = [](std::string& b, std::size_t at, auto v) { std::memcpy(b.data() + at, &v, sizeof v); };
    // For faults in the file's own fields: changes the decoded bake and encodes it again, so the
    // bytes are well formed and only the value is wrong.
    auto remade = [&](const std::function<void(NavMeshBake&)>& edit) {
        NavMeshBake b = bake;
        edit(b);
        return b.Encode();
    };

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The order matters, since one case is picked by its index below. Most cases change one field
    // and leave the rest sound, so the expected reason is the first thing wrong. The neighbour is
    // 0x7fff and not 0xffff because Detour uses the top bit to mark an edge towards another tile;
    // with it clear, the value is read as a polygon of this tile.
    const Case cases[] = {
        {"an empty file", "", "ends early"},
        {"another kind of file", "{\"objects\": []}" + sound, "does not start with LNAVBAKE"},
        {"a later format", [&] { std::string b = sound; put(b, 8, std::uint32_t(2)); return b; }(), "format version 2"},
        {"cut short", sound.substr(0, sound.size() - 10), "ends early"},
        {"bytes after the tiles", sound + "x", "bytes after the last tile"},
        {"a tile count past the data", [&] { std::string b = sound; put(b, tilesAt, ~std::uint32_t(0)); return b; }(),
         "a tile count"},
        {"tiles of another mesh version",
         [&] { std::string b = sound; put(b, tile0 + offsetof(dtMeshHeader, version), 6); return b; }(),
         "not tile data of this mesh version"},
        {"counts the data does not hold",
         [&] { std::string b = sound; put(b, tile0 + offsetof(dtMeshHeader, vertCount), vertCount + 1); return b; }(),
         "a size other than its counts make"},
        {"no room for links",
         [&] { std::string b = sound; put(b, tile0 + offsetof(dtMeshHeader, maxLinkCount), 0); return b; }(),
         "no room for links"},
        {"a polygon corner past the vertices",
         [&] { std::string b = sound; put(b, poly0 + offsetof(dtPoly, verts), std::uint16_t(0xffff)); return b; }(),
         "a polygon corner past the vertices"},
        {"a neighbour past the polygons",
         [&] { std::string b = sound; put(b, poly0 + offsetof(dtPoly, neis), std::uint16_t(0x7fff)); return b; }(),
         "a polygon neighbour past the polygons"},
        {"a polygon without detail triangles",
         [&] { std::string b = sound; put(b, detail0 + offsetof(dtPolyDetail, triCount), std::uint8_t(0)); return b; }(),
         "a polygon without detail triangles"},
        {"a detail triangle with a repeated corner",
         [&] {
             std::string b = sound;
             dtPolyDetail d{};
             // triBase is the index of the polygon's first detail triangle, needed to find that
             // triangle further on.
             std::memcpy(&d, b.data() + detail0, sizeof d);
             int detailVertCount = 0;
             std::memcpy(&detailVertCount, b.data() + tile0 + offsetof(dtMeshHeader, detailVertCount), 4);
             // The triangles follow the detail meshes and the detail vertices of 12 bytes each.
             const std::size_t tris = detail0 + align4(sizeof(dtPolyDetail) * std::size_t(polyCount)) +
                                      align4(12 * std::size_t(detailVertCount));
             // A triangle takes 4 bytes, the first three being its corners. Setting the first two
             // to 0 makes them the same vertex, leaving a triangle without area.
             put(b, tris + 4 * std::size_t(d.triBase) + 1, std::uint8_t(0));
             put(b, tris + 4 * std::size_t(d.triBase), std::uint8_t(0));
             return b;
         }(),
         "a detail triangle with a repeated corner"},
        {"a vertex too far away to measure", [&] { std::string b = sound; put(b, verts, 1e30f); return b; }(),
         "not a finite number"},
        {"a vertex that is no number", [&] { std::string b = sound; put(b, verts, NAN); return b; }(),
         "not a finite number"},
        {"a grid limit that is no power of two", remade([](NavMeshBake& b) { b.tiles.maxTiles = 3; }),
         "limit is out of range"},
        {"no tiles", remade([](NavMeshBake& b) { b.tiles.tiles.clear(); }), "no tiles"},
        {"no scenes", remade([](NavMeshBake& b) { b.scenes.clear(); }), "a scene count of 0"},
    };
    for (const Case& c : cases) {
        try {
            // Has to throw ContentError. Returning is recorded as a failure, and the loop goes on
            // to the remaining cases; an exception of another type is not caught here and fails
            // the test.
            NavMeshBake::Decode(c.bytes, "nav/Broken.navmesh");
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // rfind from position 0 can match only at the start, so 0 means that the message
            // begins with the file's name.
            EXPECT_EQ(message.rfind("nav/Broken.navmesh: not a navigation bake: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }

    // Shipped, a broken file is an error line naming it, and the load bakes.
    Ship(cases[9].bytes);
    LoadChapter("Ground");
    EXPECT_EQ(Bakes(), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors().front().find("Ground+Chapter.navmesh: not a navigation bake"), std::string::npos)
        << Errors().front();
    EXPECT_TRUE(world->FindByName("Walker")->GetComponent<NavMeshAgent>()->IsOnNavMesh());
}

}  // namespace navtest
