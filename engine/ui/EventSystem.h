#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/input/PointerTarget.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class InputField;
class RectTransform;

// What a pointer ray hit: the topmost raycast target under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Ref<Camera> camera;  // the canvas's camera; none on an overlay canvas
    glm::vec2 screenPosition{0.0f};
};

// The world's pointer dispatcher: finds the raycast target under the one
// pointer across the enabled canvases and sends it press, release, click,
// drag, entry and exit. Canvases register themselves while enabled.
//
// Canvases are stacked overlay over camera mode; overlay canvases by their
// sorting order, camera ones by their camera's depth and then their sorting
// order; ties by the order they were enabled in. Inside a canvas later
// objects in the hierarchy draw over earlier ones. A camera-mode canvas
// whose camera is switched off shows nothing and catches nothing.
//
// Each canvas keeps its objects' on-screen quads from the last raycast and
// checks them against the transforms' change counters and the rect
// transforms' values, so a raycast over a still tree costs a walk of its
// active objects and no geometry. Which graphic and rect transform an object
// has is looked up again whenever one of them wakes or is destroyed.
//
// It is the world's pointer target: the input system hands it the pointer.
class EventSystem : public System, public PointerTarget {
public:
    // The current world's dispatcher, made on first use; none without a world.
    static EventSystem* Current();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Graphics and rect transforms call this when they wake or go, so the
    // cached trees look their components up again.
    static void NoteComponentsChanged(const Component& component);

    // The shown root canvases in the stacking above, bottom first: the order
    // they are drawn in.
    std::vector<Canvas*> StackedRootCanvases();

    std::optional<RaycastResult> Raycast(const glm::vec2& screenPoint);
    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint);

    // ---- the pointer ----
    void PointerMove(const glm::vec2& screenPoint) override;
    void PointerDown(const glm::vec2& screenPoint) override;
    void PointerUp(const glm::vec2& screenPoint) override;
    const PointerEventData& Pointer() const { return pointer_; }
    bool IsPointerOverGameObject();

    // Pixels a pressed pointer moves before its press turns into a drag.
    float dragThreshold = 10.0f;

    // ---- selection ----
    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Where a widget shows on the screen: the centre of its rectangle seen
    // through its canvas's camera. None for an object without a rect transform.
    static std::optional<glm::vec2> ScreenPointOf(GameObject& object);

    // ---- what input scripts reach widgets by ----
    std::optional<glm::vec2> TapPoint(GameObject& object) override { return ScreenPointOf(object); }
    GameObject* ObjectAt(const glm::vec2& screenPoint) override;
    bool TypeInto(GameObject& object, const std::string& text, bool clear) override;
    bool TypeText(const std::string& text) override;
    bool ComposeText(const std::string& text) override;
    bool EraseText() override;
    bool EndTextEdit() override;
    bool IsEditingText() override { return EditedField() != nullptr; }

    // ---- dispatch helpers ----
    // The object itself or its nearest parent with an enabled receiver of H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* from) {
        for (GameObject* g = from; g; g = g->transform()->Parent() ? g->transform()->Parent()->gameObject() : nullptr)
            if (HasReceiver<H>(*g)) return g;
        return nullptr;
    }
    // Calls `fn(H&)` on every enabled receiver of H on the object; a
    // receiver that throws is logged and the others still run.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& fn) {
        if (!target || !target->ActiveInHierarchy()) return false;
        std::vector<Ref<Component>> receivers;
        for (const auto& c : target->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) receivers.emplace_back(c.get());
        for (const auto& r : receivers) {
            Component* c = r.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            World::Guard(c, [&] { fn(*dynamic_cast<H*>(c)); });
        }
        return !receivers.empty();
    }
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* from, F&& fn) {
        GameObject* target = GetEventHandler<H>(from);
        if (target) Execute<H>(target, fn);
        return target;
    }

private:
    template <class H>
    static bool HasReceiver(const GameObject& g) {
        for (const auto& c : g.Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
        return false;
    }

    struct RectState {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const RectState&) const = default;
    };
    // What a raycast checks on every object to see whether its cached shape
    // still holds; kept apart from the shapes so the walk stays in cache.
    struct Node {
        Transform* transform = nullptr;
        std::uint64_t transformId = 0;
        std::uint64_t version = 0;
        int parent = -1;
        RectTransform* rect = nullptr;
        RectState rectState{};
    };
    struct Shape {
        Graphic* graphic = nullptr;
        Rect localRect;
        glm::mat4 world{1.0f};
        glm::vec2 quad[4]{};
        bool quadValid = false;
    };
    struct ViewKey {
        const Camera* camera = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f, orthographicSize = 0.0f;
        bool orthographic = false;
        int width = 0, height = 0;
        std::uint64_t parentVersion = 0;
        bool operator==(const ViewKey&) const = default;
    };
    struct CanvasEntry {
        Ref<Canvas> canvas;
        Canvas* raw = nullptr;
        std::uint64_t sequence = 0;
        std::uint64_t componentEpoch = 0;
        ViewKey key;
        std::vector<Node> nodes;
        std::vector<Shape> shapes;
        std::vector<std::uint8_t> dirty;
    };

    // The selected object's input field while it is being edited.
    InputField* EditedField() const;

    std::vector<CanvasEntry*> StackedCanvases();
    void Walk(CanvasEntry& entry);
    void Recompute(CanvasEntry& entry, std::size_t index, Transform* t, int parent, Camera* camera);
    static bool QuadContains(const glm::vec2 (&quad)[4], const glm::vec2& p);
    RaycastResult ResultFor(CanvasEntry& entry, std::size_t index, const glm::vec2& screenPoint);
    // Hands each raycast target under the point to `onHit`, topmost first,
    // until it returns false.
    template <class OnHit>
    void ForEachHit(const glm::vec2& screenPoint, OnHit&& onHit);
    void UpdateHover(GameObject* hit, Camera* camera);
    void ProcessDrag();

    std::vector<std::unique_ptr<CanvasEntry>> canvases_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t componentEpoch_ = 1;
    std::vector<std::pair<Transform*, int>> stack_;

    PointerEventData pointer_;
    std::vector<Ref<GameObject>> hovered_;  // from the object under the pointer up to its root
    Ref<GameObject> selected_;
};

}  // namespace engine
