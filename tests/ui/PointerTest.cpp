/*
 * Feeds presses, moves and releases to the pointer dispatcher and checks which objects hear of
 * them, and in what order. Most tests build a canvas of overlapping targets, each with an image to
 * be hit and a probe that writes to one list owned by the fixture. Sharing that list is what makes
 * the order between different objects visible. Other tests ask the dispatcher for a raycast
 * directly, to check stacking and changes to the tree without any events.
 */
#include "support/UiFixture.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// Writes every pointer event it gets as "Name:event" into a shared list.
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
    ENGINE_COMPONENT(PointerProbe, Component)
public:
    // Must be set before the first event arrives, since Note writes through it without a check.
    // The fixture's Probe does this straight after adding the component.
    std::vector<std::string>* events = nullptr;
    // These three fields hold the data of the latest event of any kind, so a test has to read them
    // before it sends the next one.
    Camera* pressCamera = nullptr;
    glm::vec2 lastPosition{-1.0f}, lastDelta{0.0f};

    void Note(const char* what, PointerEventData& e) {
        events->push_back(gameObject()->Name() + ":" + what);
        pressCamera = e.pressEventCamera.Get();
        lastPosition = e.position;
        lastDelta = e.delta;
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};
}  // namespace

class PointerTest : public testing_support::UiTest {
protected:
    // The list belongs to the fixture and the probe only points at it, so probes on several
    // objects write into one sequence.
    PointerProbe* Probe(GameObject* g) {
        auto* p = g->AddComponent<PointerProbe>();
        p->events = &events;
        return p;
    }
    // A widget with an image that catches the pointer and a probe.
    GameObject* Target(GameObject* parent, const char* name, float x, float y, float w, float h) {
        GameObject* g = Widget(parent, name, x, y, w, h);
        // The image is what a raycast hits; the probe alone would never be found under the
        // pointer.
        g->AddComponent<Image>();
        Probe(g);
        return g;
    }
    GameObject* Target(Component* parent, const char* name, float x, float y, float w, float h) {
        return Target(parent->gameObject(), name, x, y, w, h);
    }
    // Only press, release and click, in order.
    std::vector<std::string> Presses() const {
        // Entry, exit and drag events also reach the list as the pointer moves. Leaving them out
        // lets a test compare a tap exactly, whatever the pointer passed over on its way.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.ends_with(":down") || e.ends_with(":up") || e.ends_with(":click")) out.push_back(e);
        return out;
    }
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(PointerTest, ThePressReleaseAndClickGoToTheTopmostTargetOnly) {
    Canvas* canvas = MakeCanvas();
    Target(canvas, "Back", 0, 0, 400, 400);
    Target(canvas, "Front", 100, 100, 100, 100);  // later in the hierarchy: drawn over Back
    Tap({150, 150});
    EXPECT_EQ(Presses(), (Lines{"Front:down", "Front:up", "Front:click"}));
    events.clear();
    Tap({50, 50});
    EXPECT_EQ(Presses(), (Lines{"Back:down", "Back:up", "Back:click"}));
    events.clear();
    // Back ends at 400 in both directions, so this point is outside both targets.
    Tap({500, 500});
    EXPECT_TRUE(Presses().empty()) << "nothing under the pointer";
}

TEST_F(PointerTest, WhatDoesNotTakeThePointerLetsItThrough) {
    // Each case spoils the front target in one way; the back one then gets the tap,
    // except where the front one still catches the pointer without answering.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // front object once the whole tree is built.
        void (*spoil)(GameObject& front);
        const char* receiver;
    } cases[] = {
        {"inactive", [](GameObject& f) { f.SetActive(false); }, "Back"},
        {"not a raycast target", [](GameObject& f) { f.GetComponent<Image>()->SetRaycastTarget(false); }, "Back"},
        {"graphic disabled", [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"receiver disabled", [](GameObject& f) { f.GetComponent<PointerProbe>()->SetEnabled(false); }, ""},
        {"parent inactive", [](GameObject& f) { f.transform()->Parent()->gameObject()->SetActive(false); }, "Back"},
    };
    for (const auto& c : cases) {
        Canvas* canvas = MakeCanvas(c.what);
        Target(canvas, "Back", 0, 0, 400, 400);
        // The holder has no graphic, so it never catches a tap itself. It is there so that the
        // last case can switch off Front's parent without touching Back.
        GameObject* holder = Widget(canvas, "Holder", 0, 0, 400, 400);
        GameObject* front = Target(holder, "Front", 100, 100, 100, 100);
        c.spoil(*front);
        // Drops what earlier cases, or the changes made so far, may have written.
        events.clear();
        Tap({150, 150});
        Lines expected;
        // A case without a receiver leaves the expected list empty: Front's image still stops the
        // tap, and it must not fall through to Back.
        if (*c.receiver) expected = {std::string(c.receiver) + ":down", std::string(c.receiver) + ":up",
                                     std::string(c.receiver) + ":click"};
        EXPECT_EQ(Presses(), expected) << c.what;
        // Canvases from earlier cases stay in the world, so each is switched off to keep its
        // targets from catching the next case's tap.
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(PointerTest, EventsGoUpToTheNearestParentThatTakesThem) {
    Canvas* canvas = MakeCanvas();
    GameObject* button = Target(canvas, "Button", 100, 100, 200, 50);
    GameObject* label = Widget(button, "Label", 10, 10, 50, 20);
    // The label lies over the button and is hit first. Having no handlers, it leaves all three
    // events to climb to the button's probe.
    label->AddComponent<Image>();  // catches the pointer, takes nothing
    Tap({120, 120});
    EXPECT_EQ(Presses(), (Lines{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, NonInteractableButtonsCatchThePointerButRaiseNothing) {
    Canvas* canvas = MakeCanvas();
    // The probe on this larger target is the witness: had the button let a tap through, the shared
    // list would not be empty at the end.
    GameObject* behind = Target(canvas, "Behind", 0, 0, 400, 400);
    GameObject* g = Widget(canvas, "Button", 100, 100, 100, 100);
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    button->OnClick()->AddListener([&] { ++clicks; });
    // The first tap shows that the listener works, so an unchanged count after the second one is
    // down to the interactable flag.
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.empty()) << "the button still covers what is behind it";
    (void)behind;
}

TEST_F(PointerTest, AClickNeedsTheReleaseOnTheSameTarget) {
    Canvas* canvas = MakeCanvas();
    Target(canvas, "A", 0, 0, 100, 100);
    Target(canvas, "B", 200, 0, 100, 100);
    // The pointer travels 200 pixels below, well under this threshold, so the outcome depends on
    // press and release alone.
    Events().dragThreshold = 1000;  // no drags here
    Events().PointerDown({50, 50});
    Events().PointerMove({250, 50});
    Events().PointerUp({250, 50});
    // The release goes to A, which took the press, although the pointer is over B. B gets neither
    // a release nor a click.
    EXPECT_EQ(Presses(), (Lines{"A:down", "A:up"}));
    events.clear();
    Events().PointerDown({50, 50});
    Events().PointerMove({250, 50});
    // Leaving the target on the way does not spoil the click; what counts is where the pointer is
    // when it is released.
    Events().PointerMove({60, 50});  // back on A before the release
    Events().PointerUp({60, 50});
    EXPECT_EQ(Presses(), (Lines{"A:down", "A:up", "A:click"}));
}

TEST_F(PointerTest, DragsBeginPastTheThresholdAndReportEachMove) {
    Canvas* canvas = MakeCanvas();
    GameObject* stick = Target(canvas, "Stick", 0, 0, 300, 300);
    auto* probe = stick->GetComponent<PointerProbe>();
    Events().dragThreshold = 10;
    Events().PointerDown({100, 100});
    Events().PointerMove({105, 100});  // within the threshold: no drag yet
    // The distance counts from the press at x = 100: 5 pixels were too few, 15 are enough. This
    // one move yields both the begin and the first drag, so three moves give two drag events.
    Events().PointerMove({115, 100});
    Events().PointerMove({115, 130});
    // The delta is measured from the move before, (115, 100), and not from the press, which would
    // give (15, 30).
    EXPECT_EQ(probe->lastDelta, glm::vec2(0, 30));
    Events().PointerUp({115, 130});
    std::vector<std::string> drag;
    // Moving the pointer also reports entry, which is not part of the sequence under test.
    for (const auto& e : events)
        if (!e.ends_with(":enter")) drag.push_back(e);
    // The drag is taken by the pressed object itself, so the click still comes.
    EXPECT_EQ(drag, (Lines{"Stick:down", "Stick:begin", "Stick:drag", "Stick:drag", "Stick:up", "Stick:click",
                            "Stick:end"}));
}

TEST_F(PointerTest, EntryAndExitFollowThePointerAcrossTheHierarchy) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = Target(canvas, "Panel", 0, 0, 400, 400);
    Target(panel, "Inner", 100, 100, 100, 100);
    Target(canvas, "Side", 500, 0, 100, 100);
    Events().PointerMove({50, 50});
    Events().PointerMove({150, 150});  // into the child: the panel stays entered
    // Leaving the tree runs from the child outwards, Inner before Panel, and both exits come
    // before Side hears of its entry.
    Events().PointerMove({550, 50});
    // Nothing lies here, so Side is left without a new target being entered.
    Events().PointerMove({700, 500});
    EXPECT_EQ(events, (Lines{"Panel:enter", "Inner:enter", "Inner:exit", "Panel:exit", "Side:enter", "Side:exit"}));
}

TEST_F(PointerTest, EventsCarryTheScreenPositionAndTheCameraThatSawThePress) {
    Canvas* overlay = MakeCanvas("Overlay");
    auto* flat = Target(overlay, "Flat", 0, 0, 100, 100)->GetComponent<PointerProbe>();
    Canvas* deep = MakeCanvas("Deep");
    Camera* cam = world->CreateGameObject("UICamera")->AddComponent<Camera>();
    deep->SetWorldCamera(cam);
    deep->SetRenderMode(RenderMode::ScreenSpaceCamera);
    auto* inWorld = Target(deep, "InWorld", 300, 300, 100, 100)->GetComponent<PointerProbe>();
    Tap({50, 60});
    // An overlay canvas is drawn without a camera, so its events carry null.
    EXPECT_EQ(flat->pressCamera, nullptr);
    EXPECT_EQ(flat->lastPosition, glm::vec2(50, 60));
    Tap({350, 350});
    EXPECT_EQ(inWorld->pressCamera, cam);
    EXPECT_EQ(inWorld->lastPosition, glm::vec2(350, 350));

    // The overlay draws over camera canvases; a hidden camera shows nothing.
    Target(deep, "Under", 0, 0, 100, 100);
    // Flat and Under now share the pixel (50, 50), one on each canvas. Flat must win although the
    // camera canvas was made later.
    events.clear();
    Tap({50, 50});
    EXPECT_EQ(Presses().front(), "Flat:down");
    // The target itself stays active; losing the camera that shows it is enough to make it
    // unreachable.
    cam->gameObject()->SetActive(false);
    events.clear();
    Tap({350, 350});
    EXPECT_TRUE(Presses().empty());
}

TEST_F(PointerTest, CanvasesStackBySortingOrderThenByWhenTheyWereEnabled) {
    Canvas* first = MakeCanvas("First");
    Target(first, "OnFirst", 0, 0, 100, 100);
    Canvas* second = MakeCanvas("Second");
    Target(second, "OnSecond", 0, 0, 100, 100);
    // The hit is used without a check, so this works only at a point where something is sure to be
    // found.
    auto topmost = [&] { return Events().Raycast({50, 50})->gameObject->Name(); };
    // Neither canvas has been given a sorting order yet, so the one enabled later lies on top.
    EXPECT_EQ(topmost(), "OnSecond");
    // The higher order now outweighs the later enabling.
    first->sortingOrder = 1;
    EXPECT_EQ(topmost(), "OnFirst");
}

TEST_F(PointerTest, RaycastsFollowEveryChangeOfTheTreeBetweenThem) {
    // The dispatcher keeps the quads of the last raycast; each change below must show.
    Canvas* canvas = MakeCanvas();
    // A and B cover the same square, so the sibling order alone decides between them. The steps
    // that follow build on each other: each starts from the tree the last one left.
    GameObject* a = Target(canvas, "A", 0, 0, 100, 100);
    GameObject* b = Target(canvas, "B", 0, 0, 100, 100);
    auto topmostAt = [&](glm::vec2 p) {
        auto hit = Events().Raycast(p);
        return hit ? hit->gameObject->Name() : std::string("-");
    };
    EXPECT_EQ(topmostAt({50, 50}), "B");
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(topmostAt({50, 50}), "A") << "sibling order";
    // A now spans x from 200 to 300, clear of B, so a hit at 250 can come only from its new place.
    a->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
    EXPECT_EQ(topmostAt({250, 50}), "A") << "anchored position";
    a->transform()->SetPosition({400, 400, 0});
    EXPECT_EQ(topmostAt({450, 450}), "A") << "transform moved by code";
    // No setter runs here, so the kept quads cannot rely on being told of the change. A shrinks to
    // 400 to 410 in both directions: (450, 450) misses and (405, 405) still hits.
    a->GetComponent<RectTransform>()->sizeDelta = {10, 10};
    EXPECT_EQ(topmostAt({450, 450}), "-") << "size written straight into the field";
    EXPECT_EQ(topmostAt({405, 405}), "A");
    canvas->transform()->SetLocalScale({2, 2, 2});  // the canvas places itself again
    EXPECT_EQ(topmostAt({405, 405}), "A");
    a->SetActive(false);
    EXPECT_EQ(topmostAt({405, 405}), "-") << "deactivated";
    // A has to be active again first, or the next miss would not prove that destroying the image
    // caused it.
    a->SetActive(true);
    Object::Destroy(a->GetComponent<Image>());
    // A frame runs before the check, so the test does not ask for the graphic to vanish within the
    // call to Destroy.
    Frames(1);
    EXPECT_EQ(topmostAt({405, 405}), "-") << "graphic destroyed";
    GameObject* c = Target(b, "C", 20, 20, 10, 10);
    EXPECT_EQ(topmostAt({25, 25}), "C") << "child added";
    // The raycast at (65, 65) runs before and after the image is added, so the object is already
    // known to the dispatcher when it gains its graphic.
    GameObject* plain = Widget(b, "Plain", 60, 60, 10, 10);
    EXPECT_EQ(topmostAt({65, 65}), "B") << "a rectangle without a graphic catches nothing";
    plain->AddComponent<Image>();
    EXPECT_EQ(topmostAt({65, 65}), "Plain") << "graphic added to a cached object";
    Screen::SetResolution(400, 300);  // the canvas and its quads follow the screen
    EXPECT_EQ(topmostAt({25, 25}), "C");
    Object::Destroy(c);
    Frames(1);
    // The same pixel that found C falls back to its parent, so no quad of the destroyed child is
    // left behind.
    EXPECT_EQ(topmostAt({25, 25}), "B") << "child destroyed";
}
