#pragma once

#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// A game world on an 800 x 600 screen with one overlay canvas, helpers that
// build widgets on it, and a pointer driven through the input system (so the
// user interface and Input::MousePosition both see it).
class TouchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(800, 600);
        engine::GameObject* g = world->CreateGameObject("Canvas");
        g->AddComponent<engine::RectTransform>();
        canvas = g->AddComponent<engine::Canvas>();
        world->EnsureSystem<engine::EventSystem>();
        input = world->EnsureSystem<engine::InputSystem>();
    }

    // A child whose pivot sits at (x, y) from its parent's lower-left corner;
    // `pivot` (0..1 per axis) places the rectangle around it.
    engine::RectTransform* Widget(engine::GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size,
                                  glm::vec2 pivot = {0.0f, 0.0f}, bool raycastTarget = false) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        if (raycastTarget) g->AddComponent<engine::Image>();
        return rt;
    }

    engine::Canvas* canvas = nullptr;
    engine::InputSystem* input = nullptr;
};

}  // namespace testing_support
