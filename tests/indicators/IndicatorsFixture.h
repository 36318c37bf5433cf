#pragma once

#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"
#include "game/indicators/UITargetsOperator.h"

#include <string>

// A 1000 x 600 screen, a camera at the origin looking along +z, and an
// overlay canvas with the operator. The placement area is the whole screen
// and the template's arrow is 20 x 20 pixels, so the limits are x 10..990
// and y 10..590. The indicator template sits at the boundary's lower-left
// corner, so a new copy starts at pixel (0, 0).
// Scene "Targets": targets "A" and "B" (inactive) with an arrow;
// "Plain" (inactive) without arrow and without distance label.
// Scene "Late": the same, its operator's object inactive, target "A" active.
class IndicatorsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1000, 600);
        const std::string indicator = R"({"objects": [
            {"id": "root", "name": "Indicator", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [40, 40]}},
                {"type": "UITargetObject", "fields": {
                    "targetImage": {"ref": "icon", "component": "Image"},
                    "arrow": {"ref": "arrow", "component": "Image"},
                    "animationImage": {"ref": "pulse", "component": "Image"},
                    "distanceText": {"ref": "label", "component": "Text"}}}]},
            {"id": "icon", "name": "Icon", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"id": "arrow", "name": "Arrow", "parent": "root", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [20, 20]}}, {"type": "Image"}]},
            {"id": "pulse", "name": "Pulse", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"id": "label", "name": "Label", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
        auto target = [](const char* name, bool arrow, bool distance) {
            return std::string(R"({"id": ")") + name + R"(", "name": ")" + name +
                   R"(", "active": false, "transform": {"position": [0, 0, 10]}, "components": [
                {"type": "UITarget", "fields": {"targetSprite": {"asset": "Icon"}, "arrowSprite": {"asset": "Arrow"},
                    "animationSprite": {"asset": "Pulse"}, "color": [1, 0.5, 0, 1], "size": 1.5,
                    "needArrow": )" + (arrow ? "true" : "false") + R"(, "needDistance": )" + (distance ? "true" : "false") + "}}]}";
        };
        auto scene = [&](bool operatorActive, const std::string& targets) {
            return std::string(R"({"objects": [
                {"id": "cam", "name": "Camera", "components": [{"type": "Camera"}]},
                {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
                {"id": "boundary", "name": "Boundary", "parent": "canvas", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
                {"id": "min", "name": "Min", "transform": {"position": [0, 0, 0]}},
                {"id": "max", "name": "Max", "transform": {"position": [1000, 600, 0]}},
                {"id": "op", "name": "Operator", "parent": "canvas", "active": )") +
                   (operatorActive ? "true" : "false") + R"(, "components": [{"type": "UITargetsOperator", "fields": {
                    "uITargetObject": {"asset": "Indicator"},
                    "playerCamera": {"ref": "cam", "component": "Camera"},
                    "boundary": {"ref": "boundary", "component": "RectTransform"},
                    "minPoint": {"ref": "min", "component": "Transform"},
                    "maxPoint": {"ref": "max", "component": "Transform"}}}]},
                )" + targets + "]}";
        };
        std::string late = target("A", true, true);
        late.replace(late.find(R"("active": false)"), 15, R"("active": true)");
        WriteContent({
            {"build.json", R"({"scenes": ["Targets", "Late"]})"},
            {"assets/sprites.json", R"({"sprites": {"Icon": {"width": 8, "height": 8}, "Arrow": {"width": 8, "height": 8},
                                                  "Pulse": {"width": 8, "height": 8}}})"},
            {"templates/Indicator.json", indicator},
            {"scenes/Targets.json",
             scene(true, target("A", true, true) + ",\n" + target("B", true, true) + ",\n" + target("Plain", false, false))},
            {"scenes/Late.json", scene(false, late)},
        });
        OpenContent();
    }

    void Load(const char* name = "Targets") { world->Scenes().LoadNow(name, engine::LoadSceneMode::Single); }
    // Any object of the loaded scenes by name, active or not.
    engine::GameObject* Object(const std::string& name) {
        for (auto* t : world->FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->Name() == name) return t->gameObject();
        return nullptr;
    }
    UITarget* Target(const char* name) { return Object(name)->GetComponent<UITarget>(); }
    UITargetsOperator* Operator() { return world->FindFirstObjectOfType<UITargetsOperator>(true); }
    engine::Camera* Cam() { return Object("Camera")->GetComponent<engine::Camera>(); }
    // Puts a target at a world point and switches it on.
    UITarget* Show(const char* name, glm::vec3 at) {
        Object(name)->transform()->SetPosition(at);
        Object(name)->SetActive(true);
        return Target(name);
    }
    // The indicator in use for a target, none when it has none.
    UITargetObject* IndicatorOf(const char* name) {
        for (auto& entry : Operator()->pooledUITargetObjects)
            if (entry.isActive && entry.uITargetObject && entry.uITargetObject->uITarget == Target(name))
                return entry.uITargetObject.Get();
        return nullptr;
    }
    static bool Shown(engine::Ref<engine::Image>& image) { return image->gameObject()->ActiveInHierarchy(); }
    static glm::vec2 Place(UITargetObject& i) { return glm::vec2(i.transform()->Position()); }
    static float ArrowAngle(UITargetObject& i) { return i.arrow->transform()->LocalEulerAngles().z; }
};
