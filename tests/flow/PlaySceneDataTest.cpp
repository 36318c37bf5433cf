/*
 * Builds one play scene from JSON, loads it, and compares the live components with the values
 * written in the text. Object references are followed from the hub outwards: hub to touch
 * controls, controls to joystick, hub to hero. The score and clock objects are looked up in the
 * world by name instead. The last part drives the loaded event bindings as a chain, in which each
 * step depends on the count or clock state left by the step before.
 */
#include "support/PlayFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/blocks/Counter.h"
#include "game/blocks/MaxScoreSaver.h"
#include "game/blocks/Timer.h"
#include "game/play/GameManager.h"
#include "game/player/GameHUDManager.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerMovement.h"
#include "game/player/UIInputMapper.h"

// A play scene written as content: every member the scene data sets on the
// hub, the touch controls, the walking hero and the score blocks arrives
// under its name, and the bindings reach their handlers.
class PlaySceneDataTest : public testing_support::PlayTest {};

TEST_F(PlaySceneDataTest, ThePlaySceneMembersReadFromSceneData) {
    // References use an object's id, not its display name, and may point forward: the stick names
    // stickBg and stickKnob before either is declared. An event binding gives target object,
    // component type and method as text, with an optional fixed argument, as in SetStartTimer with
    // true. Renaming a component, field or bound method in the code therefore means changing this
    // text too.
    WriteContent({{"build.json", R"({"scenes": ["Data"]})"}, {"scenes/Data.json", R"({"objects": [
        {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
        {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
        {"id": "registry", "name": "Menus", "components": [{"type": "MenuManager", "fields": {
            "menus": [{"asset": "HUDScreen"}], "canvas": {"ref": "canvas"}, "UICamera": {"ref": "uiCamera"}}}]},
        {"id": "stick", "name": "Stick", "parent": "canvas", "components": [
            {"type": "RectTransform"},
            {"type": "Joystick", "fields": {"isVariable": true, "joystickBackground": {"ref": "stickBg"},
                "joystickHandle": {"ref": "stickKnob"}, "clampedInput": true, "threshold": 0.3,
                "startInput": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}}}]},
        {"id": "stickBg", "name": "Background", "parent": "stick", "components": [{"type": "RectTransform"}]},
        {"id": "stickKnob", "name": "Knob", "parent": "stickBg", "components": [{"type": "RectTransform"}]},
        {"id": "look", "name": "Look", "parent": "canvas", "components": [
            {"type": "RectTransform"},
            {"type": "UIInputMapper", "fields": {"stopInputOnExit": true,
                "OnPointerStateChange": [{"target": {"ref": "score", "component": "Counter"}, "method": "Listener_AddCount"}]}}]},
        {"id": "aim", "name": "Aim", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "UIInputMapper"}]},
        {"id": "controls", "name": "Controls", "components": [{"type": "GameHUDManager", "fields": {
            "joystick": {"ref": "stick"}, "cameraInput": {"ref": "look"}, "aimInput": {"ref": "aim"}}}]},
        {"id": "camera", "name": "GameplayCamera", "components": [{"type": "Camera"}]},
        {"id": "hero", "name": "Hero", "tag": "Player", "components": [
            {"type": "PlayerMovement", "fields": {"enableTurning": false, "turnSpeed": 8, "walkSpeed": 2.5,
                "overrideForward": {"ref": "camera"}, "enableVertical": false, "enableHorizontal": false,
                "freezeX": true, "freezeY": true, "freezeZ": true}}]},
        {"id": "score", "name": "Score", "components": [
            {"type": "Counter", "fields": {"reverseCount": true, "autoUpdateMaxCount": false, "maxCount": 9,
                "showCrrScoreText": false,
                "onCountBecomesZero": [{"target": {"ref": "clock", "component": "Timer"}, "method": "SetStartTimer", "arg": true}]}}]},
        {"id": "clock", "name": "Clock", "components": [
            {"type": "Timer", "fields": {"initialTime": 45, "showTimer": false,
                "onTimerOver": [{"target": {"ref": "score", "component": "Counter"}, "method": "Listener_DeductCount"}]}},
            {"type": "MaxScoreSaver", "fields": {"keyName": "BestClock"}}]},
        {"id": "objectives", "name": "Objectives", "components": [{"type": "ObjectivesManager"}]},
        {"id": "path", "name": "Path", "components": [{"type": "PathDrawer"}]},
        {"id": "ending", "name": "Ending", "components": [{"type": "GameEnding"}]},
        {"id": "hub", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
            "pathDrawer": {"ref": "path"}, "objectivesManager": {"ref": "objectives"}, "gameEnding": {"ref": "ending"},
            "controllerHud": {"ref": "controls"}, "player": {"ref": "hero"}, "cam": {"ref": "camera"}}}]}
    ]})"}});
    // The content has to be written before it is opened, and opened before the scene is loaded by
    // the name that build.json lists.
    OpenContent();
    Load("Data");

    GameManager* hub = Hub();
    // A fatal check, because the lines below dereference the hub and would crash instead of
    // reporting a failure.
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->Player()->Name(), "Hero");
    EXPECT_EQ(hub->Cam()->gameObject()->Name(), "GameplayCamera");
    EXPECT_EQ(hub->PathDrawer()->gameObject()->Name(), "Path");
    EXPECT_EQ(hub->ObjectivesManager()->gameObject()->Name(), "Objectives");
    EXPECT_EQ(hub->GameEnding()->gameObject()->Name(), "Ending");
    // The raw pointer is taken out of the reference once, so that it can be checked for null
    // before the controls are followed further.
    GameHUDManager* controls = hub->ControllerHud().Get();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->CameraInput()->gameObject()->Name(), "Look");
    EXPECT_EQ(controls->AimInput()->gameObject()->Name(), "Aim");

    Joystick* stick = controls->Joystick().Get();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->isVariable);
    EXPECT_TRUE(stick->clampedInput);
    EXPECT_FLOAT_EQ(stick->threshold, 0.3f);
    // Checks that both curve keys arrived; their times and values are not compared.
    EXPECT_EQ(stick->startInput.KeyCount(), 2);
    EXPECT_EQ(stick->joystickBackground->gameObject()->Name(), "Background");
    EXPECT_EQ(stick->joystickHandle->gameObject()->Name(), "Knob");
    EXPECT_TRUE(controls->CameraInput()->stopInputOnExit);

    auto* walk = hub->Player()->GetComponent<PlayerMovement>();
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->enableTurning);
    EXPECT_FLOAT_EQ(walk->turnSpeed, 8);
    EXPECT_FLOAT_EQ(walk->walkSpeed, 2.5f);
    EXPECT_FALSE(walk->enableVertical);
    EXPECT_FALSE(walk->enableHorizontal);
    EXPECT_TRUE(walk->freezeX && walk->freezeY && walk->freezeZ);
    // The scene refers to the camera object, while the field holds a transform. Comparing with the
    // transform of the hub's camera shows that the reference resolved to that very object, not to
    // a copy or a namesake.
    EXPECT_EQ(walk->overrideForward.Get(), hub->Cam()->transform());

    auto* counter = world->FindByName("Score")->GetComponent<Counter>();
    // The timer and the score saver sit on the same object, so this lookup also shows that two
    // components in one list are both created.
    auto* timer = world->FindByName("Clock")->GetComponent<Timer>();
    auto* saver = world->FindByName("Clock")->GetComponent<MaxScoreSaver>();
    EXPECT_TRUE(counter->reverseCount);
    EXPECT_FALSE(counter->autoUpdateMaxCount);
    EXPECT_EQ(counter->MaxCount(), 9);
    EXPECT_FALSE(counter->showCrrScoreText);
    // The clock has not been started yet, so the current time still equals the initialTime of 45
    // from the scene.
    EXPECT_FLOAT_EQ(timer->CrrTime(), 45);
    EXPECT_FALSE(timer->showTimer);
    EXPECT_EQ(saver->keyName, "BestClock");

    // The bindings: a press on the look area adds one, the count reaching
    // zero starts the clock, the clock running out deducts.
    controls->CameraInput()->OnPointerStateChange.Invoke(true);
    EXPECT_EQ(counter->Count(), 1);
    // With the count at 1 the clock must still be stopped. Without this check, a clock that was
    // running from the start would pass the check after the deduction.
    EXPECT_FALSE(timer->StartTimer());
    // Takes the count from 1 to 0, which starts the clock through the scene's binding. No frame is
    // stepped before the next check, so the handler has to run within this call.
    counter->Listener_DeductCount();
    EXPECT_TRUE(timer->StartTimer());
    // Starting from 2 keeps the outcomes apart: no deduction leaves 2, one leaves 1, two leave 0.
    // It also keeps the count off zero, which would start the clock again through the other
    // binding.
    counter->SetCount(2);
    // Leaves a hundredth of a second, so the clock runs out within the two frames below. The
    // further frame gives a repeated timeout the chance to show up as a second deduction.
    timer->SetCrrTime(0.01f);
    Frames(2);
    EXPECT_EQ(counter->Count(), 1) << "the clock ran out once";
}
