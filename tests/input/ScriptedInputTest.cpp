/*
 * Feeds input to a world, by direct calls or from JSON scripts, and checks what game code and
 * widgets get to see of it. `Play` turns a script into the input system's source; as frames
 * advance, due steps change button and axis state or go to the world's `PointerTarget`. The probe
 * stores one reading per frame, so an index into `seen` is a frame number. The recording target
 * replaces real widgets where the calls themselves matter.
 */
#include "support/UiFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTarget.h"
#include "engine/input/InputStep.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Writes down, in its Update, what game code reads from the input.
class InputProbe : public Component {
    ENGINE_COMPONENT(InputProbe, Component)
public:
    struct Seen {
        float horizontal;
        bool jump, jumpDown, jumpUp, pointer;
    };
    // Edges such as `jumpDown` hold for a single frame, so they have to be read during `Update`; a
    // test that asked after `Frames` returned could only see the last one.
    void Update() override {
        seen.push_back({Input::GetAxis("Horizontal"), Input::GetButton("Jump"), Input::GetButtonDown("Jump"),
                        Input::GetButtonUp("Jump"), Input::GetMouseButton(0)});
    }
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
    std::vector<Seen> seen;
    // Kept as a list and not as the latest value, so a loss and a return of focus within one frame
    // both show.
    std::vector<bool> focus;
};

// Stands in for the user interface: writes down what input hands it. Any
// object is a widget at (10, 20) but "Plain"; only "Field" takes typing.
class RecordingTarget final : public System, public PointerTarget {
public:
    std::vector<std::string> calls;
    void PointerMove(const glm::vec2& p) override { Note("move", p); }
    void PointerDown(const glm::vec2& p) override { Note("down", p); }
    void PointerUp(const glm::vec2& p) override { Note("up", p); }
    // An empty result means the object is no widget, and the input system then sends no press for
    // it.
    std::optional<glm::vec2> TapPoint(GameObject& object) override {
        if (object.Name() == "Plain") return std::nullopt;
        return glm::vec2(10, 20);
    }
    // Nothing is ever found under the pointer, so a tap on an object that does have a tap point is
    // still reported as reaching nothing.
    GameObject* ObjectAt(const glm::vec2&) override { return nullptr; }
    // The call is noted before the answer is given, so refused typing shows up in `calls` too.
    bool TypeInto(GameObject& object, const std::string& text, bool clear) override {
        calls.push_back("type " + object.Name() + " " + text + (clear ? " clear" : ""));
        return object.Name() == "Field";
    }

private:
    // Coordinates are cut to whole numbers to keep the expected strings short; the tests use whole
    // pixels, so nothing is lost.
    void Note(const char* what, const glm::vec2& p) {
        calls.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};
}  // namespace

class ScriptedInputTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Both pointers refer to objects the world owns and must not be used once the world is
        // reset.
        input = world->EnsureSystem<InputSystem>();
        probe = world->CreateGameObject("Probe")->AddComponent<InputProbe>();
    }
    // Replaces the current source. A test that wants two scripts side by side adds the second with
    // `AddSource`.
    void Play(const char* script) { input->SetSource(ScriptedInputSource::FromJson(Json::parse(script), "test script")); }
    InputSystem* input = nullptr;
    InputProbe* probe = nullptr;
};

TEST_F(ScriptedInputTest, WhatWentDownIsSeenByExactlyOneFrameOfUpdates) {
    Frames(1);
    // Set between frames: frame 0 has passed, frames 1 and 2 run with the button held, and frames
    // 3 and 4 follow its release. The edges therefore belong in `seen[1]` and `seen[3]` alone.
    input->SetButton("Jump", true);
    input->SetAxis("Horizontal", 0.5f);
    Frames(2);
    input->SetButton("Jump", false);
    Frames(2);
    ASSERT_EQ(probe->seen.size(), 5u);
    EXPECT_TRUE(probe->seen[1].jumpDown);
    EXPECT_FALSE(probe->seen[2].jumpDown);
    EXPECT_TRUE(probe->seen[2].jump);
    EXPECT_TRUE(probe->seen[3].jumpUp);
    EXPECT_FALSE(probe->seen[4].jumpUp);
    EXPECT_EQ(probe->seen[4].horizontal, 0.5f);
    // An unknown name is an error and does not read as 0, so a misspelt axis can't pass for one at
    // rest.
    EXPECT_THROW(Input::GetAxis("Fire"), std::invalid_argument);
}

TEST_F(ScriptedInputTest, TheJumpButtonReadsAsAnAxisOfOneWhileHeld) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    Play(R"({"steps": [{"at": 0.1, "hold": "Jump", "for": 0.2}]})");
    std::vector<float> axis;
    // The hold lasts from 0.1 s to 0.3 s. The loop must run past its end, and the fixed index 10
    // below must fall inside it, so both depend on the default frame time.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        axis.push_back(Input::GetAxis("Jump"));
        EXPECT_EQ(axis.back(), Input::GetButton("Jump") ? 1.0f : 0.0f) << "frame " << i;
    }
    EXPECT_EQ(axis.front(), 0.0f);
    EXPECT_EQ(axis[10], 1.0f) << "held";
    EXPECT_EQ(axis.back(), 0.0f) << "released";
    // Destroys `input` and `probe` along with the world; only the static `Input` calls may follow.
    world.reset();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f) << "without a world it reads 0, like the other axes";
}

TEST_F(ScriptedInputTest, StepsHappenAtTheirRealTimeEvenWhilePaused) {
    Canvas* canvas = MakeCanvas();
    GameObject* g = Widget(canvas, "Play", 100, 100, 200, 80);
    g->AddComponent<Image>();
    int clicks = 0;
    g->AddComponent<Button>()->OnClick()->AddListener([&] { ++clicks; });
    // Game time stands still from here, so steps timed by it would never come due.
    world->TimeData().timeScale = 0.0;
    Play(R"({"steps": [
        {"at": 0.25, "tap": "Canvas/Play"},
        {"at": 0.5, "hold": "Horizontal", "value": -1, "for": 0.3},
        {"at": 1.0, "hold": "Jump", "for": 0},
        {"at": 1.2, "focus": false}, {"at": 1.2, "focus": true}
    ]})");
    // The clock stands at 0.2 s after these two frames, short of the tap at 0.25 s; the next frame
    // brings it to 0.3 s.
    Frames(2, 0.1);
    EXPECT_EQ(clicks, 0);
    Frames(1, 0.1);
    EXPECT_EQ(clicks, 1) << "tapped in the frame that reached 0.25 s";
    Frames(10, 0.1);
    std::vector<float> horizontal;
    int jumpDowns = 0, jumpUps = 0;
    // Thirteen frames of 0.1 s were recorded. The clock reaches 0.5 s in frame 4 and 0.8 s in
    // frame 7, so the axis reads -1 in frames 4, 5 and 6. Adding up the flags counts the frames
    // that saw each edge.
    for (const auto& s : probe->seen) {
        horizontal.push_back(s.horizontal);
        jumpDowns += s.jumpDown;
        jumpUps += s.jumpUp;
    }
    // A frame's updates see the steps due by its start: the hold from 0.5 s to 0.8 s.
    EXPECT_EQ(horizontal, (std::vector<float>{0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(jumpDowns, 1);
    EXPECT_EQ(jumpUps, 1) << "a hold of no length is still seen by one frame";
    // Both focus steps are due at 1.2 s and arrive in the order written, neither cancelling the
    // other.
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(dynamic_cast<ScriptedInputSource*>(input->Source())->Finished());
}

TEST_F(ScriptedInputTest, PointerStepsAndTypingReachTheWidgets) {
    Canvas* canvas = MakeCanvas();
    GameObject* sg = Widget(canvas, "Volume", 100, 100, 200, 20);
    sg->AddComponent<Image>();
    auto* slider = sg->AddComponent<Slider>();
    GameObject* fg = Widget(canvas, "Name", 100, 300, 200, 40);
    fg->AddComponent<Image>();
    auto* field = fg->AddComponent<InputField>();
    // Gives `clear` something to remove: without it the typed text would be added to the old name.
    field->SetTextWithoutNotify("Player_12");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    Play(R"({"steps": [
        {"at": 0, "press": [150, 110]},
        {"at": 0, "drag": {"x": 200, "y": 110}},
        {"at": 0.1, "drag": [250, 110]},
        {"at": 0.1, "release": [250, 110]},
        {"at": 0.2, "type": "Canvas/Name", "text": "Ann", "clear": true}
    ]})");
    // The clock reaches 0.05 s, so only the two steps at 0 are due. The slider spans x 100 to 300,
    // and the drag to 200 gives (200 - 100) / 200 = 0.5.
    Frames(1, 0.05);
    EXPECT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(probe->seen.back().pointer) << "the pointer is held between the steps";
    Frames(1, 0.05);
    // The last drag and the release share the time 0.1 s. The drag has to come first for the value
    // to reach (250 - 100) / 200 = 0.75 before the pointer lets go.
    EXPECT_EQ(slider->Value(), 0.75f);
    EXPECT_FALSE(probe->seen.back().pointer);
    Frames(2, 0.05);
    EXPECT_EQ(field->GetText(), "Ann");
    // A type step also ends the edit, and does so once, not per character.
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
}

TEST_F(ScriptedInputTest, BadScriptsAreRefusedAndMissingWidgetsAreLogged) {
    // Each script breaks one kind of rule: unknown or missing keys, two actions in one step,
    // fields that belong to another action, negative times, wrong types, or frame lengths that are
    // not above zero. 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it
    // would turn into infinity if it were let through.
    for (const char* bad : {R"({"step": []})", R"({"steps": [{"tap": "A"}]})", R"({"steps": [{"at": 1, "wave": "A"}]})",
                            R"({"steps": [{"at": 1, "tap": "A", "press": [1, 2]}]})",
                            R"({"steps": [{"at": 1, "hold": "Fire"}]})", R"({"steps": [{"at": 1, "press": [1]}]})",
                            R"({"steps": [{"at": 1, "tap": "A", "text": "x"}]})",
                            R"({"steps": [{"at": 1, "type": "A"}]})", R"({"steps": [{"at": -1, "focus": true}]})",
                            R"({"steps": [{"at": 0, "hold": "Jump", "value": 1e39}]})",
                            R"({"steps": [{"at": 0, "hold": "Jump", "for": -0.5}]})",
                            R"({"steps": [{"at": 0, "press": [1e39, 0]}]})", R"({"steps": [{"at": 0, "drag": {"y": -1e300}}]})",
                            R"({"steps": [{"at": 0, "key": "tab"}]})", R"({"steps": [{"at": 0, "quit": false}]})",
                            R"({"steps": [{"at": 0, "typing": ""}]})", R"({"steps": [{"at": 0, "compose": 3}]})",
                            R"({"steps": [{"at": 0, "typing": "a", "clear": true}]})",
                            R"({"steps": [], "frames": [0.1, 0]})", R"({"steps": [], "frames": {"dt": 0.1}})",
                            R"({"steps": [], "frames": [0.1, "0.2"]})"})
        EXPECT_THROW(ScriptedInputSource::FromJson(Json::parse(bad)), ContentError) << bad;

    // The hold has no "for", so the button stays down until the end, and the last frame can show
    // that the step after the failed tap was carried out.
    Play(R"({"steps": [{"at": 0, "tap": "Nowhere/Button"}, {"at": 0, "hold": "Jump"}]})");
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no active object at \"Nowhere/Button\""));
    EXPECT_TRUE(probe->seen.back().jump) << "the script goes on after a missing widget";
}

TEST_F(ScriptedInputTest, PointerTapsAndTypingGoThroughTheWorldsPointerTarget) {
    // The world takes ownership; the returned pointer serves to read the calls afterwards.
    auto* target = world->AddSystem(std::make_unique<RecordingTarget>());
    for (const char* name : {"Widget", "Plain", "Field", "NotField"}) world->CreateGameObject(name);
    Play(R"({"steps": [
        {"at": 0, "tap": "Widget"},
        {"at": 0, "tap": "Plain"},
        {"at": 0, "type": "Field", "text": "Ann", "clear": true},
        {"at": 0, "type": "NotField", "text": "x"},
        {"at": 0, "drag": [5, 6]}
    ]})");
    Frames(1);
    // "Plain" leaves no call because it has no tap point. "Widget" gets its press and release
    // although nothing lies under the pointer, so that case is a warning, while the other two are
    // errors.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"down 10,20", "up 10,20", "type Field Ann clear",
                                                        "type NotField x", "move 5,6"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the tap meant for Widget reaches nothing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Plain\" is no widget"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no active input field at \"NotField\""));
}

TEST_F(ScriptedInputTest, EveryKindOfStepWritesBackAsItWasRead) {
    // What a recorder writes is read back to the same step.
    for (const char* step : {R"({"at": 0.5, "tap": "Canvas/Play"})", R"({"at": 1.0, "press": [100.5, 200.0]})",
                             R"({"at": 1.25, "drag": [150.0, 200.0]})", R"({"at": 1.5, "release": [150.0, 200.0]})",
                             R"({"at": 2.0, "hold": "Horizontal", "value": -1.0, "for": 0.5})",
                             R"({"at": 2.0, "hold": "Jump", "value": 1.0})",
                             R"({"at": 3.0, "type": "Canvas/Name", "text": "Ann", "clear": true})",
                             R"({"at": 3.0, "type": "Canvas/Name", "text": "B"})", R"({"at": 4.0, "typing": "Zoë"})",
                             R"({"at": 4.1, "compose": ""})", R"({"at": 4.2, "key": "backspace"})",
                             R"({"at": 4.3, "key": "enter"})", R"({"at": 5.0, "focus": false})",
                             R"({"at": 0.016666666666666666, "quit": true})"}) {
        const Json json = Json::parse(step);
        // Compared as JSON, so a key the step did not have must not appear either: a hold without
        // "for" stays without one, and "clear" is written only when set. The long fraction checks
        // that times keep full double precision.
        EXPECT_EQ(InputStep::FromJson(json, "step").ToJson(), json) << step;
    }
}

TEST_F(ScriptedInputTest, SourcesFeedInTheOrderAddedAndTheObserverSeesEveryStep) {
    std::vector<std::string> seen;
    // Set before the sources so that steps due in the very first frame are reported.
    input->SetStepObserver([&](const InputStep& s) { seen.push_back(s.ToJson().dump()); });
    input->SetSource(ScriptedInputSource::FromJson(Json::parse(R"({"steps": [{"at": 0, "hold": "Horizontal", "value": 1, "for": 0.05}]})")));
    input->AddSource(ScriptedInputSource::FromJson(Json::parse(R"({"steps": [{"at": 0, "hold": "Jump"}]})")));
    Frames(6);
    // The observer gets steps in full form: the second script gave no value for its hold, and 1.0
    // is filled in. Both are due at time 0, so their order comes from the order of the sources.
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"at":0.0,"for":0.05,"hold":"Horizontal","value":1.0})",
                                              R"({"at":0.0,"hold":"Jump","value":1.0})"}))
        << "a hold's end is the script's own, not a step";
    EXPECT_EQ(probe->seen.front().horizontal, 1.0f);
    EXPECT_TRUE(probe->seen.front().jump);
    // The axis went back to 0 after 0.05 s although the observer was told of no step for it. A
    // recording therefore needs the "for" of the hold to reproduce the release.
    EXPECT_EQ(probe->seen.back().horizontal, 0.0f);
}
