/*
 * Finds the graphic under the pointer and turns moves, presses and releases into handler calls. A
 * raycast stacks the shown root canvases, brings each one's cached quads up to date through Walk
 * and Recompute, and tests them from the top down. Pointer calls share pointer_: they raycast and
 * refresh the hover chain before they dispatch drags, presses or clicks, so handlers see the
 * current target. Selection lives separately in selected_, and typed or composed text goes to the
 * selected object's input field while it is focused.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// Raising the one counter puts every canvas entry out of step, so each tree is looked up afresh on
// its next Walk. A world without a dispatcher has no cache to invalidate, and none is created for
// this.
void EventSystem::NoteComponentsChanged(const Component& component) {
    GameObject* g = component.gameObject();
    World* w = g ? g->GetWorld() : nullptr;
    if (EventSystem* es = w ? w->GetSystem<EventSystem>() : nullptr) ++es->componentEpoch_;
}

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? w->EnsureSystem<EventSystem>() : nullptr;
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // The address alone is not enough: an entry whose canvas is gone may carry the address a new
    // canvas was given.
    for (const auto& e : canvases_)
        if (e->raw == &canvas && e->canvas) return;
    auto e = std::make_unique<CanvasEntry>();
    e->canvas = &canvas;
    e->raw = &canvas;
    // Removing and adding a canvas again gives it a higher number, so among equals it moves to the
    // top.
    e->sequence = nextSequence_++;
    canvases_.push_back(std::move(e));
}

// Also sweeps out entries whose canvas no longer exists.
void EventSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const auto& e) { return e->raw == &canvas || !e->canvas; }),
                    canvases_.end());
}

std::vector<EventSystem::CanvasEntry*> EventSystem::StackedCanvases() {
    std::vector<CanvasEntry*> out;
    for (const auto& e : canvases_) {
        Canvas* c = e->canvas.Get();
        // Nested canvases are skipped because the walk of their root already covers their objects.
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        if (c->GetRenderMode() == RenderMode::ScreenSpaceCamera) {
            Camera* cam = c->EventCamera();
            if (cam && !cam->IsActiveAndEnabled()) continue;  // an unseen canvas catches nothing
        }
        out.push_back(e.get());
    }
    // Tuples compare from left to right. A camera canvas at depth 5 with order 100 gives (0, 5,
    // 100) and stays below an overlay canvas of order -1, which gives (1, 0, -1). The sequence
    // number settles ties, so the order is the same on every call.
    auto rank = [](CanvasEntry* e) {
        Canvas* c = e->raw;
        Camera* cam = c->EventCamera();
        bool overlay = !cam;
        return std::tuple<int, float, int, std::uint64_t>(overlay ? 1 : 0, overlay ? 0.0f : cam->depth, c->sortingOrder,
                                                          e->sequence);
    };
    // Bottom first, so the topmost is last.
    std::sort(out.begin(), out.end(), [&](CanvasEntry* a, CanvasEntry* b) { return rank(a) < rank(b); });
    return out;
}

std::vector<Canvas*> EventSystem::StackedRootCanvases() {
    std::vector<Canvas*> out;
    for (CanvasEntry* e : StackedCanvases()) out.push_back(e->raw);
    return out;
}

void EventSystem::Walk(CanvasEntry& entry) {
    Canvas* canvas = entry.raw;
    // Placing comes first, so that the versions compared below already include any move this
    // causes.
    canvas->Place();
    Camera* camera = canvas->EventCamera();

    ViewKey key;
    key.camera = camera;
    key.width = Screen::Width();
    key.height = Screen::Height();
    if (camera) {
        key.position = camera->transform()->Position();
        key.rotation = camera->transform()->Rotation();
        key.fieldOfView = camera->fieldOfView;
        key.orthographic = camera->orthographic;
        key.orthographicSize = camera->orthographicSize;
    }
    // A move above the canvas changes its world matrix without touching its own local values, so
    // the parent's version belongs in the key.
    if (Transform* p = canvas->transform()->Parent()) key.parentVersion = p->HierarchyVersion();
    // Graphics and rect transforms coming or going change what the cached
    // objects point at: everything is looked up again.
    bool everythingDirty = !(key == entry.key) || entry.componentEpoch != componentEpoch_;
    entry.key = key;
    entry.componentEpoch = componentEpoch_;

    auto& nodes = entry.nodes;
    auto& dirty = entry.dirty;
    stack_.clear();
    stack_.emplace_back(canvas->transform(), -1);
    // Slot i belongs to the i-th object visited. A parent is visited before its children, so its
    // dirty flag and shape are settled by the time they are read through the parent index.
    std::size_t i = 0;
    while (!stack_.empty()) {
        auto [t, parent] = stack_.back();
        stack_.pop_back();
        if (i >= nodes.size()) {
            nodes.emplace_back();
            entry.shapes.emplace_back();
            dirty.push_back(1);
        }
        // Taken only after the arrays have grown, since growing may move the nodes and leave the
        // reference dangling.
        const Node& n = nodes[i];
        bool parentDirty = parent < 0 ? everythingDirty : dirty[static_cast<std::size_t>(parent)] != 0;
        // The id is checked beside the pointer because a new transform can reuse a freed address.
        // Adding or removing an object shifts the slots after it, and those then fail this test
        // and are recomputed.
        bool same = !parentDirty && n.transform == t && n.transformId == t->InstanceId() && n.parent == parent &&
                    n.version == t->Version();
        // These are plain fields that code assigns directly, so their values are compared rather
        // than relying on the transform's version.
        if (same && n.rect) {
            const RectTransform& r = *n.rect;
            same = n.rectState == RectState{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
        }
        if (same) {
            dirty[i] = 0;
        } else {
            // Marking the slot dirty forces its children through here too. Moving a panel with
            // three childless buttons recomputes four slots and leaves its siblings cached.
            Recompute(entry, i, t, parent, camera);
            dirty[i] = 1;
        }
        const auto& children = t->Children();
        // Pushed in reverse so the first child is popped first, which makes slot order equal
        // drawing order. A switched-off child is not pushed, so its whole subtree gets no slot.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->gameObject()->ActiveSelf()) stack_.emplace_back(*it, static_cast<int>(i));
        ++i;
    }
    // Drops slots left from a larger tree; otherwise removed or hidden objects would still catch
    // hits.
    nodes.resize(i);
    entry.shapes.resize(i);
    dirty.resize(i);
}

void EventSystem::Recompute(CanvasEntry& entry, std::size_t index, Transform* t, int parent, Camera* camera) {
    Node& n = entry.nodes[index];
    Shape& shape = entry.shapes[index];
    GameObject* go = t->gameObject();
    n.transform = t;
    n.transformId = t->InstanceId();
    n.parent = parent;
    n.rect = go->GetComponent<RectTransform>();
    shape.graphic = go->GetComponent<Graphic>();
    const Shape* parentShape = parent >= 0 ? &entry.shapes[static_cast<std::size_t>(parent)] : nullptr;
    if (n.rect) {
        if (parentShape) {
            // A parent without a rect transform has an empty localRect, so null is passed to tell
            // that apart from a real rectangle of no size.
            bool parentHasRect = entry.nodes[static_cast<std::size_t>(parent)].rect != nullptr;
            n.rect->SyncUnder(parentHasRect ? &parentShape->localRect : nullptr);
        }
        const RectTransform& r = *n.rect;
        shape.localRect = r.CachedRect();
        // Recorded after SyncUnder, so that values it adjusts are not taken for a change on the
        // next walk.
        n.rectState = RectState{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
    } else {
        shape.localRect = Rect();
    }
    if (!parentShape) {
        // Only the canvas asks for its full world matrix. Objects below multiply the parent's
        // cached matrix by their own translation, rotation and scale, which is why parents must be
        // done first.
        shape.world = t->LocalToWorldMatrix();
    } else {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                          glm::scale(glm::mat4(1.0f), t->LocalScale());
        shape.world = parentShape->world * local;
    }
    n.version = t->Version();

    // An object without a graphic keeps its slot for its children's sake but must not be tested;
    // ForEachHit relies on a valid quad implying a graphic.
    shape.quadValid = false;
    if (shape.graphic) {
        const Rect& r = shape.localRect;
        // The corners go round the edge in turn, as QuadContains needs: it takes 0-2 and 1-3 as
        // the diagonals.
        const glm::vec2 corners[4] = {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
        shape.quadValid = true;
        for (int k = 0; k < 4; ++k) {
            glm::vec3 w{shape.world * glm::vec4(corners[k], 0.0f, 1.0f)};
            if (camera) {
                glm::vec3 s = camera->WorldToScreenPoint(w);
                // One such corner drops the whole quad; it is not clipped.
                if (s.z <= 0.0f) shape.quadValid = false;  // behind the camera: not on the screen
                shape.quad[k] = glm::vec2(s);
            } else {
                shape.quad[k] = glm::vec2(w);
            }
        }
    }
}

bool EventSystem::QuadContains(const glm::vec2 (&q)[4], const glm::vec2& p) {
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // The cross product of the diagonals is twice the signed area. For a 10 by 10 square listed as
    // above it is -200.
    float area = cross(q[2] - q[0], q[3] - q[1]);
    if (area == 0.0f) return false;  // a rectangle of no size catches nothing
    bool anyPositive = false, anyNegative = false;
    for (int k = 0; k < 4; ++k) {
        // The sign tells on which side of an edge the point lies. In a square from (0, 0) to (10,
        // 10), the point (5, 5) gives -50 on every edge, while (15, 5) gives -150 on the first and
        // 50 on the third, so it is outside. Accepting either sign lets mirrored quads work, and a
        // zero sets no flag, so points on the border count as inside.
        float c = cross(q[(k + 1) % 4] - q[k], p - q[k]);
        if (c > 0.0f) anyPositive = true;
        if (c < 0.0f) anyNegative = true;
    }
    return !(anyPositive && anyNegative);
}

RaycastResult EventSystem::ResultFor(CanvasEntry& entry, std::size_t index, const glm::vec2& screenPoint) {
    RaycastResult r;
    r.gameObject = entry.nodes[index].transform->gameObject();
    r.graphic = entry.shapes[index].graphic;
    r.canvas = entry.raw;
    r.camera = entry.raw->EventCamera();
    r.screenPosition = screenPoint;
    return r;
}

template <class OnHit>
void EventSystem::ForEachHit(const glm::vec2& screenPoint, OnHit&& onHit) {
    auto stacked = StackedCanvases();
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        CanvasEntry& e = **it;
        // Refreshed only when the search gets this far, so canvases below a hit that ends it cost
        // nothing.
        Walk(e);
        // Later slots are drawn on top, so they are tested first. The decrement inside the
        // condition lets the unsigned index end at 0 without wrapping.
        for (std::size_t i = e.shapes.size(); i-- > 0;) {
            const Shape& s = e.shapes[i];
            // raycastTarget and the enabled state are read live because they are not part of what
            // Walk compares.
            if (s.quadValid && s.graphic->raycastTarget && s.graphic->Enabled() && QuadContains(s.quad, screenPoint))
                if (!onHit(ResultFor(e, i, screenPoint))) return;
        }
    }
}

std::optional<RaycastResult> EventSystem::Raycast(const glm::vec2& screenPoint) {
    std::optional<RaycastResult> top;
    ForEachHit(screenPoint, [&](RaycastResult&& hit) {
        top = std::move(hit);
        return false;
    });
    return top;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<RaycastResult> out;
    ForEachHit(screenPoint, [&](RaycastResult&& hit) {
        out.push_back(std::move(hit));
        return true;
    });
    return out;
}

bool EventSystem::IsPointerOverGameObject() {
    // Casts again instead of using the last hover, so a widget that moved under a resting pointer
    // is noticed.
    return Raycast(pointer_.position).has_value();
}

std::optional<glm::vec2> EventSystem::ScreenPointOf(GameObject& object) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    glm::vec3 center = rt->WorldCenter();
    if (Camera* cam = rt->EventCamera()) return glm::vec2(cam->WorldToScreenPoint(center));
    return glm::vec2(center);
}

GameObject* EventSystem::ObjectAt(const glm::vec2& screenPoint) {
    auto hit = Raycast(screenPoint);
    return hit ? hit->gameObject.Get() : nullptr;
}

bool EventSystem::TypeInto(GameObject& object, const std::string& text, bool clear) {
    InputField* field = object.GetComponent<InputField>();
    if (!field) return false;
    // Selecting first lets the previously selected object hear OnDeselect before any text arrives.
    SetSelectedGameObject(&object);
    if (clear) field->SetText("");
    field->AppendText(text);
    // A handler may have moved the selection on already.
    if (CurrentSelectedGameObject() == &object)
        SetSelectedGameObject(nullptr);
    else
        field->DeactivateInputField();
    return true;
}

// Null when nothing is selected, the object is inactive, or its field is not focused. The text
// calls below return false in those cases, which tells the caller that no field took the input.
InputField* EventSystem::EditedField() const {
    GameObject* selected = selected_.Get();
    InputField* field = selected && selected->ActiveInHierarchy() ? selected->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused() ? field : nullptr;
}

bool EventSystem::TypeText(const std::string& text) {
    InputField* field = EditedField();
    if (field) field->AppendText(text);
    return field != nullptr;
}

bool EventSystem::ComposeText(const std::string& text) {
    InputField* field = EditedField();
    if (field) field->SetComposition(text);
    return field != nullptr;
}

bool EventSystem::EraseText() {
    InputField* field = EditedField();
    if (field) field->EraseLastCharacter();
    return field != nullptr;
}

bool EventSystem::EndTextEdit() {
    if (!EditedField()) return false;
    // Leaving the field is what ends an edit: the selection goes, and with it the edit.
    SetSelectedGameObject(nullptr);
    return true;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.Get() == object) return;
    GameObject* previous = selected_.Get();
    // Stored before the handlers run: one that asks for the selection gets the new object, and one
    // that selects the same object again returns at once.
    selected_ = object;
    if (previous) Execute<DeselectHandler>(previous, [](DeselectHandler& h) { h.OnDeselect(); });
    if (object) Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

// The chain runs from the hit object to its root, so ancestors shared by the old and new target
// hear nothing. Moving from one button to its sibling in a panel sends exit to the first and entry
// to the second, and none to the panel. A null hit gives an empty chain, and everything hovered is
// left.
void EventSystem::UpdateHover(GameObject* hit, Camera* camera) {
    std::vector<GameObject*> chain;
    for (GameObject* g = hit; g; g = g->transform()->Parent() ? g->transform()->Parent()->gameObject() : nullptr)
        chain.push_back(g);
    auto inChain = [&](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
    auto wasHovered = [&](GameObject* g) {
        for (const auto& r : hovered_)
            if (r.Get() == g) return true;
        return false;
    };
    pointer_.pointerEnter = hit;
    pointer_.enterEventCamera = camera;
    // Leave what is no longer under the pointer, deepest first.
    std::vector<Ref<GameObject>> old = hovered_;
    for (const auto& r : old)
        if (GameObject* g = r.Get(); g && !inChain(g))
            Execute<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.OnPointerExit(pointer_); });
    for (GameObject* g : chain)
        if (!wasHovered(g))
            Execute<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    hovered_.assign(chain.begin(), chain.end());
}

void EventSystem::PointerMove(const glm::vec2& screenPoint) {
    // Must be taken before the position is overwritten.
    pointer_.delta = screenPoint - pointer_.position;
    pointer_.position = screenPoint;
    auto hit = Raycast(screenPoint);
    UpdateHover(hit ? hit->gameObject.Get() : nullptr, hit ? hit->camera.Get() : nullptr);
    if (pointer_.pressed) ProcessDrag();
}

void EventSystem::ProcessDrag() {
    GameObject* drag = pointer_.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press, not from the last move, so slow movement adds up. With the default
    // of 10, a press at (100, 100) turns into a drag at (106, 108), exactly 10 pixels away.
    if (!pointer_.dragging && glm::length(pointer_.position - pointer_.pressPosition) >= dragThreshold) {
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
        // A drag taken by another object than the press cancels the press.
        if (GameObject* press = pointer_.pointerPress.Get(); press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            pointer_.pointerPress = nullptr;
            pointer_.rawPointerPress = nullptr;
        }
    }
    // The move that starts a drag falls through to here, so OnBeginDrag is followed by an OnDrag
    // for the same movement.
    if (pointer_.dragging && pointer_.delta != glm::vec2(0.0f))
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::PointerDown(const glm::vec2& screenPoint) {
    if (pointer_.pressed) PointerUp(pointer_.position);  // one pointer: a second press ends the first
    pointer_.delta = screenPoint - pointer_.position;
    pointer_.position = screenPoint;
    auto hit = Raycast(screenPoint);
    GameObject* hitObject = hit ? hit->gameObject.Get() : nullptr;
    Camera* camera = hit ? hit->camera.Get() : nullptr;
    UpdateHover(hitObject, camera);

    pointer_.pressed = true;
    pointer_.dragging = false;
    pointer_.eligibleForClick = true;
    // Entry and exit handlers above saw the jump to this point; the press itself starts without
    // movement.
    pointer_.delta = glm::vec2(0.0f);
    pointer_.pressPosition = screenPoint;
    pointer_.pressEventCamera = camera;
    pointer_.rawPointerPress = hitObject;

    // Pressing elsewhere than the selected widget ends its selection.
    GameObject* selectable = GetEventHandler<SelectHandler>(hitObject);
    // Null when neither the hit object nor a parent takes selection, which clears the current one.
    if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

    GameObject* press =
        ExecuteHierarchy<PointerDownHandler>(hitObject, [&](PointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // An object that handles clicks but not presses still becomes the press target, or PointerUp
    // could not match its click.
    if (!press) press = GetEventHandler<PointerClickHandler>(hitObject);
    pointer_.pointerPress = press;
    pointer_.pointerDrag = GetEventHandler<DragHandler>(hitObject);
    // Without a threshold the drag starts with the press, before any movement.
    if (GameObject* drag = pointer_.pointerDrag.Get(); drag && dragThreshold <= 0.0f) {
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
    }
}

void EventSystem::PointerUp(const glm::vec2& screenPoint) {
    if (!pointer_.pressed) {
        PointerMove(screenPoint);
        return;
    }
    // The final move runs first, so hover is current and a release far enough away can still start
    // a drag and cancel the press. That is why pointerPress is read only afterwards.
    PointerMove(screenPoint);
    GameObject* press = pointer_.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
    GameObject* under = pointer_.pointerEnter.Get();
    // The click needs the release to resolve to the pressed object. Sliding from a button's label
    // to its icon still counts, because both lead up to the same handler; releasing elsewhere
    // sends only OnPointerUp.
    if (press && pointer_.eligibleForClick && GetEventHandler<PointerClickHandler>(under) == press) {
        ++pointer_.clickCount;
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (GameObject* drag = pointer_.pointerDrag.Get(); drag && pointer_.dragging)
        Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(pointer_); });
    // Cleared last, so the release, click and end-drag handlers can still read the state of the
    // press from pointer_.
    pointer_.pressed = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress = nullptr;
    pointer_.rawPointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
}

}  // namespace engine
