/*
 * Checks small scene components by stepping a test world frame by frame and reading back what they
 * wrote to a line, a material or a text label. A test builds its objects in code or loads them
 * from JSON written on the spot, runs frames, then compares the results and the number of logged
 * errors. The fence is the exception: its builder runs as a named command looked up through
 * reflection, without a frame. The frame rate tests share a fixture that loads the label from a
 * scene, because surviving and repeating scene loads is part of what they check.
 */
#include "support/GameFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/blocks/FPSDisplayScript.h"
#include "game/blocks/FenceWireLoops.h"
#include "game/blocks/MaterialOffsetChanger.h"
#include "game/blocks/PointsToLineRenderer.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

class VisualUtilitiesTest : public testing_support::GameTest {
protected:
    GameObject* Point(const char* name, const glm::vec3& at) {
        GameObject* g = world->CreateGameObject(name);
        g->transform()->SetPosition(at);
        return g;
    }
    // The assertion returns from this helper alone, so after an unknown command name the calling
    // test goes on with its own checks, already marked as failed.
    static void RunCommand(engine::Component& c, const char* name) {
        const engine::CommandInfo* cmd = c.GetClass().FindCommand(name);
        ASSERT_NE(cmd, nullptr) << name;
        cmd->run(c);
    }
};

TEST_F(VisualUtilitiesTest, TheLineFollowsItsPointsAndAddsItsOwnRenderer) {
    GameObject* a = Point("A", glm::vec3(0, 0, 0));
    GameObject* b = Point("B", glm::vec3(1, 0, 0));
    GameObject* holder = world->CreateGameObject("Line");
    auto* ptl = holder->AddComponent<PointsToLineRenderer>();
    auto* line = holder->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr) << "adding the component adds a line renderer";
    Frames(1);
    EXPECT_EQ(line->PositionCount(), 0) << "an empty list draws no line";
    ptl->points = {a->transform(), b->transform()};
    Frames(1);
    // Moving the point after a frame has already drawn it shows that positions are read again
    // later, not just when the list is assigned.
    b->transform()->SetPosition(glm::vec3(4, 5, 6));
    Frames(1);
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(4, 5, 6));
}

TEST_F(VisualUtilitiesTest, AMissingPointIsOneErrorUntilFixedAndTheRestOfTheLineStays) {
    GameObject* a = Point("A", glm::vec3(1, 0, 0));
    GameObject* b = Point("B", glm::vec3(2, 0, 0));
    GameObject* c = Point("C", glm::vec3(3, 0, 0));
    auto* ptl = world->CreateGameObject("Line")->AddComponent<PointsToLineRenderer>();
    auto* line = ptl->GetComponent<engine::LineRenderer>();
    ptl->points = {a->transform(), b->transform(), c->transform()};
    Frames(1);
    world->Destroy(b);
    Frames(1);  // gone at the end of this frame
    // Both neighbours move after B is gone, so the line shows how far an update gets: index 0
    // takes the new x of 10, index 1 is missing and ends the pass, and index 2 still holds the old
    // 3 instead of 30.
    a->transform()->SetPosition(glm::vec3(10, 0, 0));
    c->transform()->SetPosition(glm::vec3(30, 0, 0));
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "point 1 is missing"), 1) << "once, not every frame";
    EXPECT_EQ(line->GetPosition(0), glm::vec3(10, 0, 0)) << "points before the missing one are updated";
    EXPECT_EQ(line->GetPosition(2), glm::vec3(3, 0, 0)) << "points after it keep what they had";

    // Points 1 and 2 now name the same transform, which is allowed, so index 1 reads 30. The
    // complete frames that follow also arm the error again.
    ptl->points[1] = c->transform();  // fixed
    Frames(2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(30, 0, 0));
    // Three broken frames add a single message, taking the total from 1 to 2.
    ptl->points[1] = nullptr;  // broken again: worth a line again
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "point 1 is missing"), 2);
}

TEST_F(VisualUtilitiesTest, TheLineKeepsUpWhileTheSceneIsEdited) {
    world->SetEditMode(true);
    WriteContent({{"build.json", R"({"scenes": ["S"]})"}, {"scenes/S.json", R"({"objects": [
        {"id": "a", "name": "A", "transform": {"position": [1, 2, 3]}},
        {"id": "line", "name": "Line", "components": [
            {"type": "LineRenderer"}, {"type": "PointsToLineRenderer", "fields": {"points": [{"ref": "a"}]}},
            {"type": "MaterialOffsetChanger"}]}
    ]})"}});
    OpenContent();
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    Frames(2);
    auto* line = world->FindByName("Line")->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->PositionCount(), 1);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 2, 3));
    // The scene gives the offset changer neither a renderer nor a curve, which is logged as an
    // error when it runs, so a count of zero shows that it stayed idle.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the offset changer, which does not run while editing, said nothing";
}

TEST_F(VisualUtilitiesTest, TheTextureScrollsAlongTheLoopingCurveOnItsOwnMaterial) {
    auto shared = std::make_shared<engine::Material>();
    GameObject* g = world->CreateGameObject("Belt");
    auto* renderer = g->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(shared);
    auto* other = world->CreateGameObject("Other")->AddComponent<engine::Renderer>();
    other->SetSharedMaterial(shared);
    auto* changer = g->AddComponent<MaterialOffsetChanger>();
    changer->_renderer = renderer;
    changer->offsetEffect = glm::vec2(1, 0);
    // The keys rise by 1 over 2 seconds and both tangents equal that slope of 0.5, so the curve is
    // a straight line and the offset is simply time / 2: 0.5 s gives 0.25.
    changer->changeCurve = engine::AnimationCurve({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}});

    Frames(30);  // 0.5 s
    ASSERT_NE(renderer->SharedMaterial(), shared) << "a copy of its own";
    EXPECT_NEAR(renderer->SharedMaterial()->MainTextureOffset().x, 0.25f, 1e-3f);
    Frames(89);  // 1.983 s
    EXPECT_NEAR(renderer->SharedMaterial()->MainTextureOffset().x, 0.99f, 0.01f);
    // That makes 121 frames, or 2.017 s, just past the key at 2 s. After 30 more the offset must
    // be back at 0.25; the tolerance of 0.01 is 0.02 s of curve time, little more than a frame, so
    // the restart has to happen right here.
    Frames(2);  // past the last key: held at 1, then back to the start
    Frames(30);
    EXPECT_NEAR(renderer->SharedMaterial()->MainTextureOffset().x, 0.25f, 0.01f);
    EXPECT_EQ(renderer->SharedMaterial()->MainTextureOffset().y, 0.0f);
    EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0.0f)) << "the shared material does not scroll";
    // Comparing pointers shows that the copy was made for the scrolling renderer alone.
    EXPECT_EQ(other->SharedMaterial(), shared);
}

TEST_F(VisualUtilitiesTest, AMissingRendererOrCurveIsOneErrorUntilFixed) {
    auto* changer = world->CreateGameObject("Belt")->AddComponent<MaterialOffsetChanger>();
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "no renderer"), 1);
    auto* renderer = changer->gameObject()->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    changer->_renderer = renderer;
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "the curve has no keys"), 1);
    // The empty curve is noticed before the material is copied, so a changer that cannot scroll
    // leaves the renderer on its shared material and its own clock at zero.
    EXPECT_FALSE(renderer->HasOwnMaterial(0));
    EXPECT_EQ(changer->material, nullptr) << "scrolls nothing";
    EXPECT_EQ(changer->currentTime, 0.0f);
}

TEST_F(VisualUtilitiesTest, CreateFenceBuildsStackedCirclesIntoOneLine) {
    GameObject* g = world->CreateGameObject("Fence");
    auto* line = g->AddComponent<engine::LineRenderer>();
    auto* fence = g->AddComponent<FenceWireLoops>();
    fence->lineMaterial = std::make_shared<engine::Material>();
    RunCommand(*fence, "Create Fence");
    // The defaults are 5 circles of 50 segments, 5 * 50 = 250 points.
    ASSERT_EQ(line->PositionCount(), 250);
    EXPECT_EQ(line->SharedMaterial(), fence->lineMaterial);
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.1f);
    EXPECT_FLOAT_EQ(line->EndWidth(), 0.1f);
    for (int i = 0; i < 5; ++i) {
        // Circle i starts at index i * 50 at angle 0, and the circles stack along z in steps of
        // 0.5: circle 3 starts at index 150 with (5, 0, 1.5).
        EXPECT_EQ(line->GetPosition(i * 50), glm::vec3(5, 0, 0.5f * static_cast<float>(i))) << "circle " << i;
        // For circle 0 that is 49/50 of a turn, 352.8 degrees, at about (4.96, -0.63). No closing
        // point is repeated; the next index already belongs to the next circle.
        const glm::vec3 last = line->GetPosition(i * 50 + 49);  // one step short of the first
        EXPECT_NEAR(last.x, 5.0f * std::cos(49 * 6.2831855f / 50), 1e-4f);
        EXPECT_NEAR(last.y, 5.0f * std::sin(49 * 6.2831855f / 50), 1e-4f);
        EXPECT_LT(last.y, 0.0f);
    }
    // Converting to vec2 drops z, so this measures the radius within the circle's plane, whatever
    // its height.
    for (int k = 0; k < 250; ++k) EXPECT_NEAR(glm::length(glm::vec2(line->GetPosition(k))), 5.0f, 1e-4f) << k;

    RunCommand(*fence, "Create Fence");
    EXPECT_EQ(line->PositionCount(), 500) << "a second run adds a second coil";
    // The new points are appended, and their heights start again at z = 0 instead of continuing
    // above the first coil.
    EXPECT_EQ(line->GetPosition(250), glm::vec3(5, 0, 0));
}

TEST_F(VisualUtilitiesTest, CreateFenceWithoutCirclesOrWithBadCounts) {
    // One row of input and the state expected afterwards. Zero or negative loops are valid and
    // still style the line, while a refused count must leave the line as it was.
    struct Case {
        const char* what;
        int loops;
        int segments;
        int points;         // on the line afterwards
        const char* error;  // nullptr: none
        bool styled;        // material and widths set
    };
    // The last row asks for 100000 * 100000 = 10,000,000,000 points, more than a 32-bit int can
    // hold, and expects an error with no point added.
    const std::vector<Case> cases = {
        {"no circles only sets the look", 0, 50, 0, nullptr, true},
        {"a negative count is no circles", -3, 50, 0, nullptr, true},
        {"no segments cannot divide a circle", 2, 0, 0, "numSegments must be at least 1", false},
        {"a count that would eat the memory", 100000, 100000, 0, "limit", false},
    };
    for (const Case& c : cases) {
        // Messages add up across rows, so without clearing, the error of one row would be counted
        // in the next.
        log.Clear();
        GameObject* g = world->CreateGameObject("Fence");
        auto* line = g->AddComponent<engine::LineRenderer>();
        auto* fence = g->AddComponent<FenceWireLoops>();
        fence->numLoops = c.loops;
        fence->numSegments = c.segments;
        RunCommand(*fence, "Create Fence");
        EXPECT_EQ(line->PositionCount(), c.points) << c.what;
        // The start width stands for the whole look here: 0.1 means the styling step was reached,
        // and any other width means it was not.
        EXPECT_EQ(line->StartWidth() == 0.1f, c.styled) << c.what;
        if (c.error)
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.what;
        else
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
    }
}

class FrameRateTest : public VisualUtilitiesTest {
protected:
    // Both scenes have to be in the build list, since the tests load them by name. The returned
    // label is used across later loads, which works because its object outlives them.
    engine::Text* Display() {
        WriteContent({{"build.json", R"({"scenes": ["UI", "Other"]})"},
                      {"scenes/UI.json", R"({"objects": [
            {"id": "fps", "name": "FPS", "components": [{"type": "Text"}, {"type": "FPSDisplayScript"}]}]})"},
                      {"scenes/Other.json", R"({"objects": [{"id": "x", "name": "X"}]})"}});
        OpenContent();
        world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
        return world->FindByName("FPS")->GetComponent<engine::Text>();
    }
    // std::stoi throws when the text does not start with a number, so a blank label fails the
    // test.
    int Shown(engine::Text* label) { return std::stoi(label->GetText()); }
};

TEST_F(FrameRateTest, ASteadySixtyShowsAboutSixtyOneChangingOnceASecond) {
    engine::Text* label = Display();
    // Half a second is less than the first counting period, so the label still has its starting
    // text.
    Frames(30);
    EXPECT_EQ(label->GetText(), "0") << "nothing counted yet";
    // 70 frames in total, about 1.17 s, which takes the label past its first count.
    Frames(40);
    EXPECT_NEAR(Shown(label), 61, 1);
    std::vector<std::string> seen;
    // Two seconds can touch three counting periods, hence at most three different values. Equal
    // neighbours are stored once, so the list grows with changes and not with frames.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != label->GetText()) seen.push_back(label->GetText());
    }
    EXPECT_LE(seen.size(), 3u) << "rewritten every frame, changing about once a second";
}

TEST_F(FrameRateTest, NeitherASceneLoadNorAPauseHoldsTheShownValue) {
    engine::Text* label = Display();
    Frames(240);  // four seconds at 60
    ASSERT_NEAR(Shown(label), 61, 1);
    world->Scenes().LoadNow("Other", engine::LoadSceneMode::Single);
    // With a time scale of 0 scaled time stands still, so the value can change below only if the
    // counter runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    ASSERT_EQ(world->FindByName("FPS")->GetComponent<engine::Text>(), label) << "kept across the load";
    Frames(150, 1.0 / 30.0);  // five seconds at 30
    EXPECT_NEAR(Shown(label), 31, 1) << "the new rate shows within a second or so";
}

TEST_F(FrameRateTest, LoadingItsSceneAgainDoesNotPileUpLabels) {
    Display();
    Frames(2);
    // The display from the first load survives a single-mode load and the scene brings another
    // one, so one of the two has to go. The frames that follow give its removal time to finish.
    world->Scenes().LoadNow("UI", engine::LoadSceneMode::Single);
    Frames(2);
    int displays = 0;
    world->ForEachObject([&](GameObject& g) {
        displays += g.GetComponent<FPSDisplayScript>() ? 1 : 0;
        // Returning true keeps the walk going, so a second display would be counted too.
        return true;
    });
    EXPECT_EQ(displays, 1);
}

}  // namespace
