#pragma once

#include <string>

namespace testing_support {

// The scene objects every play-scene fixture starts from: a canvas, a
// user-interface camera and the screen registry with the "HUDScreen" and
// "PauseScreen" templates (each fixture writes its own templates).
inline const std::string kScreenRegistryObjects = R"(
            {"id": "canvas", "name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
            {"id": "uiCamera", "name": "UICamera", "active": false, "components": [{"type": "Camera"}]},
            {"id": "registry", "name": "Menus", "components": [
                {"type": "MenuManager", "fields": {
                    "menus": [{"asset": "HUDScreen"}, {"asset": "PauseScreen"}],
                    "canvas": {"ref": "canvas", "component": "Canvas"},
                    "UICamera": {"ref": "uiCamera", "component": "Camera"}}}]})";

}  // namespace testing_support
