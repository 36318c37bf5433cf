/*
 * Rebuilds each navigation bake from its scenes and compares it byte for byte with the shipped
 * file. A bake names the scenes it was made from, so the file itself says what to load before
 * baking. A second check goes the other way, from the build list to the file names, and finds
 * walkable scenes that have no bake at all.
 */
#include "support/GameFixture.h"

#include "engine/core/ContentJson.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/ContentError.h"

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

// The navigation bakes shipped in content/nav/ are what baking their scenes
// makes now, so an edit of a scene's ground or of the bake that forgot to
// bake again fails here and not in the player's hands.
class ShippedNavBakesTest : public testing_support::GameTest {
protected:
    // Each bake starts from a new world, so nothing loaded for the one before can get into it.
    void Open() {
        world = std::make_unique<engine::World>();
        world->Assets().Open(LANTERN_CONTENT_DIR);
        world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    }
    static std::vector<fs::path> Bakes() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(fs::path(LANTERN_CONTENT_DIR) / "nav"))
            if (e.path().extension() == ".navmesh") out.push_back(e.path());
        // A directory iterator gives no fixed order; sorting keeps the failures in the same order
        // on each run.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ShippedNavBakesTest, EachShippedBakeIsWhatBakingItsScenesMakesNow) {
    ASSERT_FALSE(Bakes().empty());
    for (const fs::path& file : Bakes()) {
        const std::string shipped = engine::ReadContentBytes(file);
        engine::NavMeshBake bake = engine::NavMeshBake::Decode(shipped, file.string());
        std::string list;
        for (const std::string& s : bake.scenes) list += (list.empty() ? "" : ",") + s;
        Open();
        for (std::size_t i = 0; i < bake.scenes.size(); ++i)
            world->Scenes().LoadNow(bake.scenes[i],
                                    i == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive);
        std::string name;
        engine::NavMeshBake now = engine::NavMeshSystem::Of(*world).BakeToShip(name);
        // Takes over the shipped scene list before encoding, so the comparison turns on the baked
        // data and not on how the list was written.
        now.scenes = bake.scenes;
        EXPECT_EQ(name, file.stem().string()) << file;
        EXPECT_TRUE(now.Encode() == shipped)
            << file << " is stale; bake it again with `lantern edit --scene " << list << " --bake-nav`";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ShippedNavBakesTest, EveryShippedSceneWithWalkableGroundHasABake) {
    std::set<std::string> owners;
    for (const fs::path& file : Bakes()) {
        const std::string name = file.stem().string();
        // Splits a bake's name at each plus sign. For "A+B" the first pass takes "A" and moves to
        // 2; the second finds no plus, stops at the size 3, takes "B" and moves to 4, which ends
        // the loop.
        for (std::size_t from = 0; from <= name.size();) {
            const std::size_t plus = std::min(name.find('+', from), name.size());
            owners.insert(name.substr(from, plus - from));
            from = plus + 1;
        }
    }
    Open();
    int withGround = 0;
    for (const std::string& scene : world->Scenes().BuildList()) {
        const fs::path file = fs::path(LANTERN_CONTENT_DIR) / "scenes" / (scene + ".json");
        if (engine::ReadContentBytes(file).find("\"NavMeshWalkable\"") == std::string::npos) continue;
        ++withGround;
        EXPECT_TRUE(owners.count(scene)) << scene << " has walkable ground but no bake in content/nav/";
    }
    EXPECT_GT(withGround, 0);
}
