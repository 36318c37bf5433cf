/*
 * Runs the target indicators frame by frame in the fixture's scenes and checks where they stand,
 * what they show and when they are released. Switching a target on makes it join the operator's
 * `uITargets`, and the collection's events make the operator take an indicator from its pool or
 * give one back. Joining may take a frame, while leaving works at once, so tests run `Frames`
 * after `Show` but can check a release straight after `SetActive(false)`. Pointers to operators,
 * targets and indicators belong to the loaded scene and are fetched again after each `Load`.
 */
#include "IndicatorsFixture.h"

#include "engine/core/ContentError.h"

#include <glm/glm.hpp>

#include <cmath>
#include <vector>

using engine::LogLevel;

namespace {
// Goes by `isActive` alone and never touches `uITargetObject`, so it also works on a pool that
// still holds an entry whose indicator was destroyed.
int ActiveEntries(const UITargetsOperator& op) {
    int n = 0;
    for (const auto& e : op.pooledUITargetObjects) n += e.isActive ? 1 : 0;
    return n;
}
}  // namespace

// The side edges decide the arrow before top and bottom do: (20, 10, 10) is past the right and the
// upper limit, so it stands at (990, 590) with the arrow at -90 for right, not 0 for above. A
// target behind the camera goes to the corner opposite its mirrored projection.
TEST_F(IndicatorsTest, EachTargetIsPlacedByTheEdgeRulesWithItsArrowTurnedTowardIt) {
    // Limits x 10..990, y 10..590; the camera at the origin looks along +z.
    struct Case {
        const char* what;
        const char* target;
        glm::vec3 at;
        // Expected position in pixels, after clamping to the limits.
        glm::vec2 place;
        // Beyond an edge the arrow takes the icon's place, except for a target that needs no
        // arrow: that one keeps its icon.
        bool arrow, icon;
        float angle;  // degrees about z; 0 is the template's own, left alone inside the area
    };
    const std::vector<Case> cases = {
        {"inside, in front", "A", {0, 0, 10}, {500, 300}, false, true, 0},
        {"beyond the right edge", "A", {20, 0, 10}, {990, 300}, true, false, -90},
        {"beyond the left edge", "A", {-20, 0, 10}, {10, 300}, true, false, 90},
        {"only above", "A", {0, 10, 10}, {500, 590}, true, false, 0},
        {"only below", "A", {0, -10, 10}, {500, 10}, true, false, 180},
        {"beyond the upper-right corner: right wins", "A", {20, 10, 10}, {990, 590}, true, false, -90},
        {"beyond the lower-left corner: left wins", "A", {-20, -10, 10}, {10, 10}, true, false, 90},
        // Behind, the projection is mirrored: (1, 1) lands left of and below the middle.
        {"behind, projected lower left: upper-right corner", "A", {1, 1, -10}, {990, 590}, true, false, -90},
        {"behind, projected upper right: lower-left corner", "A", {-1, -1, -10}, {10, 10}, true, false, 90},
        {"no arrow: the icon stays, clamped to the edge", "Plain", {20, 0, 10}, {990, 300}, false, true, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case gives a new indicator with the template's own arrow angle. A
        // reused one would bring the previous case's turn into a case that expects 0.
        Load();
        // Has to be set before the first frame moves anything. The step is then far longer than
        // the way across the screen, so one frame is enough to arrive.
        Operator()->indicatorMovingSpeed = 1e6f;  // no glide here
        Show(c.target, c.at);
        Frames(1);
        UITargetObject* i = IndicatorOf(c.target);
        ASSERT_TRUE(i);
        EXPECT_NEAR(Place(*i).x, c.place.x, 1e-3f);
        EXPECT_NEAR(Place(*i).y, c.place.y, 1e-3f);
        EXPECT_EQ(Shown(i->arrow), c.arrow);
        EXPECT_EQ(Shown(i->targetImage), c.icon);
        // Compares angles modulo a full turn: 270 and -90 are the same direction, and the
        // remainder of their difference, 360, is 0. The arrow is checked even when hidden, as for
        // "Plain", whose arrow is turned all the same.
        EXPECT_NEAR(std::remainder(ArrowAngle(*i) - c.angle, 360.0f), 0.0f, 1e-3f);
        // With the camera at the origin looking along +z, the depth equals the target's own z, so
        // a target behind keeps a negative one, here -10.
        EXPECT_NEAR(i->transform()->Position().z, c.at.z, 1e-3f) << "the depth is kept as z";
    }
}

// The speed stays at its default here, which comes to 50 pixels a frame. The way includes z, so
// the depth of 10 is part of the distance covered.
TEST_F(IndicatorsTest, AnIndicatorGlidesAFixedNumberOfPixelsPerFrameWhateverTheFrameTime) {
    Load();
    UITargetsOperator* op = Operator();
    Show("A", {0, 0, 10});
    const glm::vec3 destination{500, 300, 10};
    Frames(1);
    UITargetObject* i = IndicatorOf("A");
    ASSERT_TRUE(i);
    // A new copy starts at the template's place, the boundary's lower-left pixel.
    const glm::vec3 start{0, 0, 0};
    // The square root of 500² + 300² + 10² is about 583.2. Eleven frames cover 550 and leave 33.2,
    // which is less than a step, so the twelfth frame has to land exactly instead of overshooting.
    const float gap = glm::distance(start, destination);
    EXPECT_NEAR(glm::distance(i->transform()->Position(), start), 50.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(i->transform()->Position(), destination), gap - 50.0f, 1e-3f);
    Frames(1, 1.0 / 30.0);  // a longer frame moves it no farther
    EXPECT_NEAR(glm::distance(i->transform()->Position(), start), 100.0f, 1e-3f);
    Frames(9);
    EXPECT_NEAR(glm::distance(i->transform()->Position(), destination), gap - 550.0f, 1e-3f);
    Frames(1);  // the last 33 pixels: put on the destination
    EXPECT_EQ(i->transform()->Position(), destination);

    // Released and reused, the indicator starts where its last target left it.
    Object("A")->SetActive(false);
    Frames(1);
    Show("B", {20, 0, 10});
    Frames(1);
    // The same object was handed out again, still at (500, 300, 10). B's place is (990, 300, 10),
    // equal in height and depth, so the whole step goes into x: 500 + 50 = 550.
    ASSERT_EQ(IndicatorOf("B"), i);
    EXPECT_NEAR(Place(*i).x, 550.0f, 1e-3f);
    EXPECT_NEAR(Place(*i).y, 300.0f, 1e-3f);
    EXPECT_EQ(op->pooledUITargetObjects.size(), 1u);
}

TEST_F(IndicatorsTest, ASpeedOfZeroOrLessPlacesAtOnceWithOneWarning) {
    for (float speed : {0.0f, -5.0f}) {
        SCOPED_TRACE(speed);
        // The second round loads a new operator, which warns anew. Without clearing, the first
        // round's warning would be counted as well.
        log.Clear();
        Load();
        Operator()->indicatorMovingSpeed = speed;
        Show("A", {0, 0, 10});
        Show("B", {20, 0, 10});
        Frames(3);
        EXPECT_EQ(Place(*IndicatorOf("A")), glm::vec2(500, 300));
        EXPECT_EQ(Place(*IndicatorOf("B")), glm::vec2(990, 300));
        // Two indicators over three frames make six placements, yet the operator warns once and
        // not per indicator or per frame.
        EXPECT_EQ(log.Count(LogLevel::Warning, "indicatorMovingSpeed"), 1);
    }
}

TEST_F(IndicatorsTest, TheLabelShowsTheDistanceFromTheCameraAsAWholeNumber) {
    Load();
    // 5.4 is rounded to 5 and padded to two digits, while 123.6 is rounded up to 124 and needs no
    // padding.
    Show("A", {0, 0, 5.4f});
    Show("Plain", {0, 0, 123.6f});
    Frames(1);
    UITargetObject* a = IndicatorOf("A");
    UITargetObject* plain = IndicatorOf("Plain");
    EXPECT_EQ(a->distanceText->GetText(), "05 M");
    EXPECT_TRUE(a->distanceText->gameObject()->ActiveInHierarchy());
    // Without the label the text is still written.
    EXPECT_EQ(plain->distanceText->GetText(), "124 M");
    EXPECT_FALSE(plain->distanceText->gameObject()->ActiveInHierarchy());
    // Measured from the camera: moving it alone changes the figure.
    Cam()->transform()->SetPosition({0, 0, -10});
    // A is now 15.4 away without having moved itself, so the text must be worked out again in
    // later frames and not just when the target joins.
    Frames(1);
    EXPECT_EQ(a->distanceText->GetText(), "15 M");
}

TEST_F(IndicatorsTest, AnIndicatorIsDressedFromItsTarget) {
    Load();
    Show("A", {0, 0, 10});
    Frames(1);
    UITargetObject* i = IndicatorOf("A");
    UITarget* a = Target("A");
    EXPECT_EQ(i->targetImage->GetSprite(), a->targetSprite);
    EXPECT_TRUE(i->targetImage->Enabled());
    EXPECT_EQ(i->targetImage->GetColor(), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(i->arrow->GetSprite(), a->arrowSprite);
    EXPECT_EQ(i->animationImage->GetSprite(), a->animationSprite);
    EXPECT_TRUE(i->animationImage->gameObject()->ActiveSelf());
    EXPECT_EQ(i->animationImage->GetColor(), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(i->transform()->LocalScale(), glm::vec3(1.5f));
    EXPECT_TRUE(i->needArrow);

    // Reused for a target without icon or animated picture.
    Object("A")->SetActive(false);
    UITarget* b = Target("B");
    // Changed while B is still inactive, so the new values are in place before any indicator is
    // dressed from them.
    b->targetSprite = nullptr;
    b->animationSprite = nullptr;
    b->size = 1.0f;
    Show("B", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(IndicatorOf("B"), i);
    // The two pictures are hidden in different ways: the icon by disabling its Image component,
    // the animated picture by switching off its whole object.
    EXPECT_FALSE(i->targetImage->Enabled()) << "no sprite switches the icon image off";
    EXPECT_FALSE(i->animationImage->gameObject()->ActiveSelf());
    // The size replaces the scale left by A. Multiplying it in would leave 1.5.
    EXPECT_EQ(i->transform()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(IndicatorsTest, ThePoolGrowsOnlyWhenEveryEntryIsInUseAndReusesTheFirstFree) {
    Load();
    UITargetsOperator* op = Operator();
    Show("A", {0, 0, 10});
    Show("B", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(op->pooledUITargetObjects.size(), 2u);
    // A was shown first and holds entry 0, B holds entry 1. The checks below depend on that order.
    UITargetObject* first = op->pooledUITargetObjects[0].uITargetObject.Get();
    UITargetObject* second = op->pooledUITargetObjects[1].uITargetObject.Get();
    EXPECT_EQ(first->transform()->Parent(), op->boundary->transform());
    // In each round A's entry is the only free one, so it must get the same indicator back. A
    // second round shows that releasing and reusing can repeat without the pool growing.
    for (int round = 0; round < 2; ++round) {
        Object("A")->SetActive(false);
        // No frame has run since A was switched off: the release happens within that call.
        EXPECT_FALSE(first->gameObject()->ActiveSelf()) << "released: an inactive child of the boundary";
        EXPECT_EQ(first->transform()->Parent(), op->boundary->transform());
        EXPECT_EQ(first->uITarget, Target("A")) << "it keeps its last target";
        Object("A")->SetActive(true);
        Frames(1);
        EXPECT_EQ(IndicatorOf("A"), first);
        EXPECT_EQ(IndicatorOf("B"), second);
        EXPECT_EQ(op->pooledUITargetObjects.size(), 2u);
        EXPECT_EQ(op->uITargets.Count(), 2);
    }
    // An indicator destroyed from outside is passed over, not handed out.
    Object("A")->SetActive(false);
    world->Destroy(first->gameObject());
    Frames(1);
    // Entry 0 is free, but its indicator is gone. Choosing it by `isActive` alone would leave A
    // with nothing to show, so a third entry has to be made.
    Object("A")->SetActive(true);
    Frames(1);
    ASSERT_TRUE(IndicatorOf("A"));
    EXPECT_NE(IndicatorOf("A"), second);
    EXPECT_EQ(op->pooledUITargetObjects.size(), 3u) << "the dead entry stays; the pool never shrinks";

    // A target that never had an entry changes nothing.
    op->OnTargetRemoved(engine::Ref<UITarget>(Target("Plain")));
    // A and B keep their indicators: removing a target that holds none must not release somebody
    // else's.
    EXPECT_EQ(ActiveEntries(*op), 2);
}

TEST_F(IndicatorsTest, ATargetHeldTwiceFreesBothItsIndicators) {
    Load();
    UITargetsOperator* op = Operator();
    Show("A", {0, 0, 10});
    Frames(1);
    op->uITargets.Add(engine::Ref<UITarget>(Target("A")));  // registered a second time by code
    // Every addition gets an indicator of its own, without asking whether the target already has
    // one.
    ASSERT_EQ(ActiveEntries(*op), 2);
    Object("A")->SetActive(false);
    // Switching A off takes out one of its two registrations, and one indicator with it.
    EXPECT_EQ(ActiveEntries(*op), 1);
    EXPECT_TRUE(op->uITargets.Remove(engine::Ref<UITarget>(Target("A"))));
    // The entry released just before still names A as its target. A search by target alone could
    // stop there and leave the second indicator on screen, so it has to test `isActive` too.
    EXPECT_EQ(ActiveEntries(*op), 0) << "the entry still in use is found before the released one";
    for (const auto& e : op->pooledUITargetObjects) EXPECT_FALSE(e.uITargetObject->gameObject()->ActiveSelf());
}

TEST_F(IndicatorsTest, ATargetWaitsForAnOperatorAndRegistersOnceEvenIfSwitchedOffMeanwhile) {
    Load("Late");
    UITarget* a = Target("A");
    Frames(3);
    EXPECT_FALSE(UITargetsOperator::Instance());
    // Disabled while it waits, then enabled: the first wait must not survive.
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    Frames(2);
    Object("Operator")->SetActive(true);
    UITargetsOperator* op = Operator();
    // The instance is available as soon as the object is switched on, before any frame has run.
    EXPECT_EQ(UITargetsOperator::Instance().Get(), op);
    Frames(3);
    // A began to wait three times, at the load and at both enables. Each wait that outlived its
    // disable would register A once more and raise this count.
    EXPECT_EQ(op->uITargets.Count(), 1);
    EXPECT_EQ(ActiveEntries(*op), 1);
    ASSERT_TRUE(IndicatorOf("A"));
}

TEST_F(IndicatorsTest, TheOperatorHearsTargetsAddedBeforeItsFirstFrame) {
    Load("Late");
    Target("A")->SetEnabled(false);  // no waiting routine: the test adds it itself
    Object("Operator")->SetActive(true);
    UITargetsOperator* op = Operator();
    // The point of the test depends on this: the operator exists but has not yet had its start.
    ASSERT_FALSE(op->Started());
    op->uITargets.Add(engine::Ref<UITarget>(Target("A")));
    EXPECT_EQ(ActiveEntries(*op), 1) << "subscribed when created, not when started";
    Frames(1);
    // A's component is disabled and still gets an indicator, because the operator goes by what its
    // collection holds and not by the target's own state.
    ASSERT_TRUE(IndicatorOf("A"));
    EXPECT_EQ(IndicatorOf("A")->distanceText->GetText(), "10 M");
}

TEST_F(IndicatorsTest, ADestroyedOperatorReadsAsAbsentUntilANewOneIsCreated) {
    Load();
    UITargetsOperator* old = Operator();
    // A stand-by copy, made inactive so it is created only when switched on.
    old->gameObject()->SetActive(false);
    // From here there are two operators, and `Operator()` finds inactive ones too, so the test
    // keeps its own pointers instead of searching.
    engine::GameObject* spare = world->Instantiate(*old->gameObject(), old->transform()->Parent());
    old->gameObject()->SetActive(true);
    world->Destroy(old->gameObject());
    EXPECT_FALSE(UITargetsOperator::Instance()) << "absent as soon as it is marked";
    Frames(1);
    EXPECT_FALSE(UITargetsOperator::Instance());
    UITarget* a = Show("A", {0, 0, 10});
    Frames(3);  // waits, rather than registering with the dead one
    spare->SetActive(true);
    auto* fresh = spare->GetComponent<UITargetsOperator>();
    EXPECT_EQ(UITargetsOperator::Instance().Get(), fresh);
    Frames(1);
    EXPECT_EQ(fresh->uITargets.Count(), 1);
    // `at` throws on an empty pool, so a failed registration ends the test instead of reading past
    // the end.
    EXPECT_EQ(fresh->pooledUITargetObjects.at(0).uITargetObject->uITarget, a);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(IndicatorsTest, ATargetLeavesTheOperatorItJoinedWhenANewerOneExists) {
    Load();
    UITargetsOperator* first = Operator();
    Show("A", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(first->uITargets.Count(), 1);
    engine::GameObject* other = world->Instantiate(*first->gameObject(), first->transform()->Parent());
    // The copy is active, so it becomes the current instance at once, while A is still registered
    // with `first`.
    ASSERT_EQ(UITargetsOperator::Instance().Get(), other->GetComponent<UITargetsOperator>());
    Object("A")->SetActive(false);
    // A target has to remember which operator it joined. Leaving whatever `Instance()` returns now
    // would miss `first` and keep its indicator in use.
    EXPECT_EQ(first->uITargets.Count(), 0);
    EXPECT_EQ(ActiveEntries(*first), 0) << "no indicator left behind for a target that is gone";
}

TEST_F(IndicatorsTest, AMissingSetUpIsOneErrorAndNoCrash) {
    Load();
    UITargetsOperator* op = Operator();
    // Cleared before any target is shown, so the very first request already finds no template.
    op->uITargetObject = {};
    Show("A", {0, 0, 10});
    Show("B", {0, 0, 10});
    Frames(3);
    // Two targets ask for an indicator, but the lack is reported once.
    EXPECT_EQ(log.Count(LogLevel::Error, "no indicator template"), 1);
    EXPECT_TRUE(op->pooledUITargetObjects.empty());

    // A new load brings back an operator with its fields set. The log is not cleared, which works
    // because each count filters by its own message.
    Load();
    op = Operator();
    op->boundary = {};
    Show("A", {0, 0, 10});
    Show("B", {0, 0, 10});
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boundary is not set"), 1);
    EXPECT_EQ(op->pooledUITargetObjects.size(), 2u) << "made all the same";
    const glm::vec3 before = IndicatorOf("A")->transform()->Position();
    op->playerCamera = {};
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "playerCamera is not set"), 1);
    // Without a camera there is no projection to follow, so the indicator stays where the last
    // working frame left it.
    EXPECT_EQ(IndicatorOf("A")->transform()->Position(), before);
}

TEST_F(IndicatorsTest, AnIndicatorTemplateWithoutOneOfItsWidgetsFailsTheLoad) {
    // The icon serves two fields so that `arrow` is the only one missing, and the message can name
    // nothing else.
    WriteContent({{"templates/NoArrow.json", R"({"objects": [
        {"id": "root", "name": "Indicator", "components": [{"type": "UITargetObject", "fields": {
            "targetImage": {"ref": "icon", "component": "Image"},
            "animationImage": {"ref": "icon", "component": "Image"},
            "distanceText": {"ref": "label", "component": "Text"}}}]},
        {"id": "icon", "name": "Icon", "parent": "root", "components": [{"type": "Image"}]},
        {"id": "label", "name": "Label", "parent": "root", "components": [{"type": "Text"}]}]})"},
                  {"scenes/Broken.json", R"({"objects": [{"id": "op", "name": "Operator", "components": [
        {"type": "UITargetsOperator", "fields": {"uITargetObject": {"asset": "NoArrow"}}}]}]})"},
                  {"build.json", R"({"scenes": ["Targets", "Late", "Broken"]})"}});
    // `SetUp` has already opened the list, so the changed `build.json` must be read again before
    // the added scene can be loaded by name.
    world->Scenes().OpenBuildList(contentDir);
    try {
        Load("Broken");
        FAIL() << "the load should fail";
    } catch (const engine::ContentError& e) {
        // The message must name both the template and the field, since the scene that is being
        // loaded only refers to the template.
        EXPECT_NE(std::string(e.what()).find("NoArrow"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"arrow\" is not set"), std::string::npos) << e.what();
    }
}

TEST_F(IndicatorsTest, TargetsListedInTheSceneDataCountButGetNoIndicator) {
    WriteContent({{"scenes/Listed.json", R"({"objects": [
        {"id": "cam", "name": "Camera", "components": [{"type": "Camera"}]},
        {"id": "min", "name": "Min"}, {"id": "max", "name": "Max", "transform": {"position": [1000, 600, 0]}},
        {"id": "op", "name": "Operator", "components": [{"type": "UITargetsOperator", "fields": {
            "uITargetObject": {"asset": "Indicator"}, "playerCamera": {"ref": "cam", "component": "Camera"},
            "minPoint": {"ref": "min", "component": "Transform"}, "maxPoint": {"ref": "max", "component": "Transform"},
            "uITargets": {"items": [{"ref": "A", "component": "UITarget"}]}}}]},
        {"id": "A", "name": "A", "active": false, "transform": {"position": [0, 0, 10]}, "components": [{"type": "UITarget"}]}]})"},
                  {"build.json", R"({"scenes": ["Targets", "Late", "Listed"]})"}});
    world->Scenes().OpenBuildList(contentDir);
    Load("Listed");
    Frames(2);
    UITargetsOperator* op = Operator();
    ASSERT_EQ(op->uITargets.Count(), 1);
    EXPECT_EQ(*op->uITargets.begin(), Target("A"));
    EXPECT_TRUE(op->pooledUITargetObjects.empty()) << "never announced";
    // Enabled, it registers as any target does: held twice now, shown once.
    Object("A")->SetActive(true);
    Frames(1);
    EXPECT_EQ(op->uITargets.Count(), 2);
    // Only the second registration raised an event, hence one indicator for two items. This scene
    // sets no boundary, and the indicator is made even so.
    EXPECT_EQ(ActiveEntries(*op), 1);
    Object("A")->SetActive(false);
    EXPECT_EQ(op->uITargets.Count(), 1);
    // Removal takes the first equal item, which is the listed one, and leaves the registered one.
    // The indicator is freed nonetheless because it is looked up by target, not by the item that
    // caused it.
    EXPECT_EQ(ActiveEntries(*op), 0);
}
