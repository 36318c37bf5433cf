#pragma once

#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiClasses.h"

namespace testing_support {

// A world with the user-interface classes on an 800 x 600 screen, and
// helpers that build canvases and widgets in code; on top of another
// fixture (the drawing tests' one) with UiTestOn<Base>.
template <class Base>
class UiTestOn : public Base {
protected:
    using Base::world;
    void SetUp() override {
        Base::SetUp();
        engine::RegisterRenderClasses();
        engine::RegisterUiClasses();
        engine::Screen::SetResolution(800, 600);
    }

    engine::Canvas* MakeCanvas(const char* name = "Canvas") {
        engine::GameObject* g = world->CreateGameObject(name);
        g->AddComponent<engine::RectTransform>();
        return g->AddComponent<engine::Canvas>();
    }

    // A child whose rectangle is (x, y, w, h) from its parent's lower-left
    // corner: on a canvas, screen pixels.
    engine::GameObject* Widget(engine::GameObject* parent, const char* name, float x, float y, float w, float h) {
        engine::GameObject* g = world->CreateGameObject(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return g;
    }
    engine::GameObject* Widget(engine::Component* parent, const char* name, float x, float y, float w, float h) {
        return Widget(parent->gameObject(), name, x, y, w, h);
    }

    engine::EventSystem& Events() { return *world->template EnsureSystem<engine::EventSystem>(); }
    void Tap(glm::vec2 p) {
        Events().PointerDown(p);
        Events().PointerUp(p);
    }
};

class UiTest : public UiTestOn<WorldTest> {};

}  // namespace testing_support
