#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextUtility.h"
#include "game/play/GameManager.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"
#include "game/indicators/UITargetsOperator.h"
#include "game/story/ObjectivesManager.h"

#include <glm/glm.hpp>

#include <algorithm>

// The shipped chapter points the hero at the first objective's goal.
class Chapter1IndicatorTest : public testing_support::GameTest {};

TEST_F(Chapter1IndicatorTest, TheNextObjectiveTargetHasAnIndicatorOnScreenUntilItIsReached) {
    world->Assets().Open(LANTERN_CONTENT_DIR);
    world->Scenes().OpenBuildList(LANTERN_CONTENT_DIR);
    // A chapter whose ground lives in an environment scene of its own is
    // played on top of it.
    const auto& scenes = world->Scenes().BuildList();
    const bool hasEnvironment = std::find(scenes.begin(), scenes.end(), "Chapter1Env") != scenes.end();
    if (hasEnvironment) world->Scenes().LoadNow("Chapter1Env", engine::LoadSceneMode::Single);
    world->Scenes().LoadNow("Chapter1", hasEnvironment ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    Frames(90);  // objectives set up, the camera settles, the indicator glides in

    engine::Ref<UITargetsOperator> op = UITargetsOperator::Instance();
    ASSERT_TRUE(op);
    engine::Transform* marker = GameManager::Instance()->ObjectivesManager()->TargetIndicator().Get();
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->gameObject()->ActiveInHierarchy()) << "the first step shows its target";
    auto* target = marker->gameObject()->GetComponentInChildren<UITarget>();
    ASSERT_TRUE(target);

    UITargetObject* indicator = nullptr;
    for (const auto& entry : op->pooledUITargetObjects)
        if (entry.isActive && entry.uITargetObject->uITarget == target) indicator = entry.uITargetObject.Get();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->gameObject()->ActiveInHierarchy());

    // The goal lies ahead of the hero: its icon stands at its projection.
    engine::Camera* camera = op->playerCamera.Get();
    const glm::vec3 screen = camera->WorldToScreenPoint(target->transform()->Position());
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_NEAR(indicator->transform()->Position().x, screen.x, 1.0f);
    EXPECT_NEAR(indicator->transform()->Position().y, screen.y, 1.0f);
    EXPECT_TRUE(indicator->targetImage->gameObject()->ActiveInHierarchy());
    EXPECT_FALSE(indicator->arrow->gameObject()->ActiveInHierarchy());
    const float distance = glm::distance(camera->transform()->Position(), target->transform()->Position());
    EXPECT_EQ(indicator->distanceText->GetText(), engine::FormatWholeNumber(distance) + " M");

    // Reaching the goal hides the marker, and with it the indicator.
    GameManager::Instance()->ObjectivesManager()->CurrentObjectiveGO()->CompleteLevel();
    Frames(2);
    EXPECT_FALSE(marker->gameObject()->ActiveInHierarchy());
    EXPECT_FALSE(indicator->gameObject()->ActiveSelf());
    for (const auto& entry : op->pooledUITargetObjects) EXPECT_FALSE(entry.isActive);
    EXPECT_EQ(op->uITargets.Count(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
