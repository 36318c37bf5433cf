// Hostile content: numbers a double cannot hold, sizes no phone could hold,
// numbers that do not fit their field, and chains deep enough to show any
// cost that grows with depth. Each is a ContentError naming the file, never
// an abort or a silently different value.
#include "support/GameFixture.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <string>

namespace {

using engine::ContentError;

class HostileContentTest : public testing_support::GameTest {
protected:
    // A content folder that is good but for the files given.
    void Content(std::map<std::string, std::string> files) {
        if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
        files.emplace("build.json", R"({"scenes": ["S"]})");
        files.emplace("scenes/S.json", R"({"objects": []})");
        WriteContent(files);
    }
    void FreshWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
    }
    // What `step` threw, or "" when it did not.
    static std::string ErrorOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

// The JSON library refuses 1e999 with an exception of its own that is no
// parse error; every reader of content must still report the file.
TEST_F(HostileContentTest, ANumberBeyondDoubleRangeIsAContentErrorInEveryKindOfFile) {
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> read;
    };
    auto open = [this] { OpenContent(); };
    auto load = [this] {
        OpenContent();
        world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    };
    const Case cases[] = {
        {"scenes/S.json", R"({"objects": [], "n": 1e999})", load},
        {"scenes/S.json", R"({"objects": [{"id": "a", "transform": {"position": [0, -1e999, 0]}}]})", load},
        {"build.json", R"({"scenes": ["S"], "n": 1e999})", open},
        {"assets/a.json", R"({"clips": {"Beep": {"length": 1e999}}})", open},
        {"templates/T.json", R"({"objects": [{"id": "t", "layer": 1E+999}]})",
         [this] {
             OpenContent();
             world->Assets().Template("T");
         }},
        {"input/I.json", R"({"steps": [{"at": 1e999, "focus": true}]})",
         [this] { engine::ScriptedInputSource::FromFile(contentDir / "input/I.json"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        FreshWorld();
        Content({{k.file, k.text}});
        std::string what = ErrorOf(k.read);
        EXPECT_NE(what.find(k.file), std::string::npos) << what;
        EXPECT_NE(what.find("not valid JSON"), std::string::npos) << what;
    }
}

// Generated pixels are bounded: a side is 1 to 4096, so a readable sprite
// cannot ask for more memory than a phone has.
TEST_F(HostileContentTest, SpriteSizesAreCheckedAndCapped) {
    struct Case {
        const char* sprite;
        const char* error;  // "" when it loads
    };
    const Case cases[] = {
        {R"({"width": 2147483647, "height": 2147483647, "gradient": [[1, 0, 0, 1]]})",
         "\"width\": must be a whole number from 1 to 4096, got 2147483647"},
        {R"({"width": 100000, "height": 100000, "gradient": [[1, 0, 0, 1]]})", "got 100000"},
        {R"({"width": 4, "height": 4294967297})", "\"height\": must be a whole number from 1 to 4096, got 4294967297"},
        {R"({"width": 4097, "height": 1})", "got 4097"},
        {R"({"width": 0, "height": 1})", "got 0"},
        {R"({"width": 2.5, "height": 1})", "expected a whole number, got 2.5"},
        {R"({"width": 1e18, "height": 1})", "got 1e+18"},
        {R"({"width": 2, "height": 1, "pixels": [[1, 0, 0, 1], [0, 1e39, 0, 1]]})", "must fit a float"},
        {R"({"height": 1})", "needs a \"width\""},
        {R"({"width": 4096, "height": 2, "gradient": [[1, 0, 0, 1], [0, 0, 1, 1]]})", ""},
        {R"({"width": 4096.0, "height": 4096})", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sprite);
        FreshWorld();
        Content({{"assets/ui.json", std::string(R"({"sprites": {"Big": )") + k.sprite + "}}"}});
        std::string what = ErrorOf([&] { OpenContent(); });
        if (!*k.error) {
            EXPECT_EQ(what, "");
            auto sprite = world->Assets().Find<engine::Sprite>("Big");
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->Texture()->Width(), 4096);
            continue;
        }
        EXPECT_NE(what.find("ui.json: sprites \"Big\""), std::string::npos) << what;
        EXPECT_NE(what.find(k.error), std::string::npos) << what;
    }
}

// Every kind of asset checks its numbers against the type they go into.
TEST_F(HostileContentTest, AssetNumbersThatDoNotFitTheirTypeAreRefused) {
    struct Case {
        const char* asset;
        const char* error;
    };
    const Case cases[] = {
        {R"({"clips": {"X": {"length": 1e39}}})", "clips \"X\": \"length\": must fit a float"},
        {R"({"physicMaterials": {"X": {"frictionCombine": 9}}})", "9 is not a value"},
        {R"({"physicMaterials": {"X": {"bounceCombine": 1.5}}})", "expected a whole number, got 1.5"},
        {R"({"physicMaterials": {"X": {"dynamicFriction": -1e39}}})", "must fit a float"},
        {R"({"physicsSettings": {"X": {"layers": [{"index": 4294967297, "name": "Wrapped"}]}}})", "got 4294967297"},
        {R"({"collisionMeshes": {"X": {"vertices": [[0, 0, 0]], "indices": [0, 0, 4294967296]}}})",
         "element 2: must be a whole number from 0 to 4294967295"},
        {R"({"terrains": {"X": {"columns": 100000, "rows": 100000, "heights": []}}})", "one height for each"},
        {R"({"terrains": {"X": {"columns": 65536, "rows": 65536, "heights": [0, 0, 0, 0]}}})", "one height for each"},
        {R"({"animatorControllers": {"X": {"parameters": [{"name": "p", "type": "Int", "default": 4294967297}],
              "states": [{"name": "Idle"}]}}})",
         "the default of an Int: must be a whole number"},
        {R"({"animatorControllers": {"X": {"parameters": [{"name": "p", "type": "Float", "default": 1e300}],
              "states": [{"name": "Idle"}]}}})",
         "must fit a float"},
        {R"({"curves": {"X": [[0, 0], [1, 1e39]]}})", "must fit a float"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.asset);
        FreshWorld();
        Content({{"assets/a.json", k.asset}});
        std::string what = ErrorOf([&] { OpenContent(); });
        EXPECT_NE(what.find("a.json: "), std::string::npos) << what;
        EXPECT_NE(what.find(k.error), std::string::npos) << what;
    }
}

// A chain 40,000 objects deep loads with every flag right, and a loop at its
// far end is still found. Activation and the loop check are linear in the
// objects: bench_content measures the load against its depth.
TEST_F(HostileContentTest, AVeryDeepParentChainLoadsWithItsActiveFlags) {
    constexpr int kDepth = 40000;
    constexpr int kOff = 30000;  // inactive itself, so it and everything below is inactive
    auto chain = [&](bool loop) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < kDepth; ++i) {
            text += i ? "," : "";
            text += R"({"id": "o)" + std::to_string(i) + '"';
            if (i > 0 || loop) text += R"(, "parent": "o)" + std::to_string(i > 0 ? i - 1 : kDepth - 1) + '"';
            if (i == kOff) text += R"(, "active": false)";
            text += "}";
        }
        return text + "]}";
    };
    Content({{"scenes/S.json", chain(false)}});
    OpenContent();
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    EXPECT_EQ(world->ObjectCount(), static_cast<std::size_t>(kDepth));
    std::vector<engine::GameObject*> byDepth(kDepth, nullptr);
    world->ForEachObject([&](engine::GameObject& g) {
        byDepth[std::stoul(g.Name().substr(1))] = &g;
        return true;
    }, /*includeInactive=*/true);
    for (int i : {0, 1, kOff - 1, kOff, kOff + 1, kDepth - 1}) {
        ASSERT_NE(byDepth[i], nullptr) << i;
        EXPECT_EQ(byDepth[i]->ActiveInHierarchy(), i < kOff) << i;
    }
    EXPECT_EQ(byDepth[kDepth - 1]->transform()->Parent(), byDepth[kDepth - 2]->transform());

    FreshWorld();
    Content({{"scenes/S.json", chain(true)}});
    OpenContent();
    std::string what = ErrorOf([&] { world->Scenes().LoadNow("S", engine::LoadSceneMode::Single); });
    EXPECT_NE(what.find("the parent chain loops"), std::string::npos) << what.substr(0, 200);
    EXPECT_EQ(world->ObjectCount(), 0u);
}

}  // namespace
