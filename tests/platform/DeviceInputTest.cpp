// The device's input (SDL events pushed by hand on SDL's event queue, no
// window) against the input script that says the same: the same log and the
// same widgets, axes and focus afterwards.

#include "support/UiFixture.h"

#include "engine/EngineClasses.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/DeviceInputSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/ads/GameNotification.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/NotificationsConfig.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down, in its Update, what game code reads from the input.
class AxisProbe : public Component {
    ENGINE_COMPONENT(AxisProbe, Component)
public:
    void Update() override {
        // One entry a frame, so the length of the list also shows how many frames ran. A frame in
        // which Jump goes down while W is held reads "0.000000 1.000000 jump down".
        seen.push_back(std::to_string(Input::GetAxis("Horizontal")) + " " + std::to_string(Input::GetAxis("Vertical")) +
                       (Input::GetButton("Jump") ? " jump" : "") + (Input::GetButtonDown("Jump") ? " down" : ""));
    }
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
    std::vector<std::string> seen;
    std::vector<bool> focus;
};

// ---- SDL events as a device makes them ----
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    // The braces zero the whole union, so fields not set here are 0. A which of 0 is a plain
    // mouse; SDL_TOUCH_MOUSEID marks the mouse event that SDL makes from a touch.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Carries the position only: the mask of held buttons stays 0, so whether a motion is a drag can
// only be told from the presses pushed before it.
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, not pixels: in a 400 x 300 window, (0.25,
// 230/300) is the pixel (100, 230).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A key held down sends further SDL_KEYDOWN events, which differ from the first press by repeat
// being 1. The sym is looked up from the scancode in the current layout.
SDL_Event Key(bool down, SDL_Scancode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    return e;
}
SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}
SDL_Event Composition(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    e.edit.start = static_cast<Sint32>(SDL_strlen(text));
    return e;
}
SDL_Event WindowFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// A frame of play: what the device sends before it, and the steps of the
// script that says the same.
struct Frame {
    std::vector<SDL_Event> events;
    // Each one is a JSON object whose first character is its opening brace; RunScript relies on
    // that when it puts the time in.
    std::vector<const char*> steps;
};

constexpr double kDt = 0.1;

}  // namespace

// The screen is 800 x 600 and the window 400 x 300: a window pixel is two
// screen pixels, and the window's y runs down where the screen's runs up.
class DeviceInputTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterEngineClasses();
        RegisterGameClasses();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The queue belongs to the process, not to the test: events left by an earlier one would
        // be taken as this one's input and spoil the counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The world goes first, while SDL's event subsystem still runs, because its input system
        // was handed a source that reads SDL's queue.
        world.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        UiTest::TearDown();
    }

    // A fresh world with the scene: a button "Play" centred on (200, 140), a
    // slider "Volume" from x 100 to 300 at y 210, a field "Name" of at most 5
    // characters centred on (200, 320), and the probe.
    void BuildScene() {
        // The new world replaces the one of the run before, so each call starts from untouched
        // widgets. The pointers the fixture keeps into the world are all set again below; one that
        // a test took before the call is stale.
        world = std::make_unique<World>();
        Screen::SetResolution(800, 600);
        input = world->EnsureSystem<InputSystem>();
        Canvas* canvas = MakeCanvas();
        GameObject* play = Widget(canvas, "Play", 100, 100, 200, 80);
        play->AddComponent<Image>();
        play->AddComponent<Button>()->OnClick()->AddListener([] { Log::Debug("Play clicked"); });
        GameObject* volume = Widget(canvas, "Volume", 100, 200, 200, 20);
        volume->AddComponent<Image>();
        slider = volume->AddComponent<Slider>();
        slider->onValueChanged.AddListener([](float v) { Log::Debug("volume " + std::to_string(v)); });
        GameObject* name = Widget(canvas, "Name", 100, 300, 200, 40);
        name->AddComponent<Image>();
        GameObject* label = Widget(name, "Label", 0, 0, 200, 40);
        field = name->AddComponent<InputField>();
        field->textComponent = Ref<Text>(label->AddComponent<Text>());
        // The limit counts characters, not bytes: "Zoë12" fills it although ë takes two bytes in
        // UTF-8.
        field->characterLimit = 5;
        field->onValueChanged.AddListener([](std::string t) { Log::Debug("name now " + t); });
        field->onEndEdit.AddListener([](std::string t) { Log::Debug("name ends " + t); });
        probe = world->CreateGameObject("Probe")->AddComponent<AxisProbe>();
    }

    // Gives the current scene's input system a device source, so BuildScene has to run first. The
    // reference is to the object handed over, so it must not be used once the scene has been
    // replaced.
    DeviceInputSource& PlayDevice(std::size_t eventsPerFrame = 1024) {
        DeviceInputSource::Options options;
        options.eventsPerFrame = eventsPerFrame;
        options.windowWidth = 400;
        options.windowHeight = 300;
        options.backButtons = backButtons;
        auto source = DeviceInputSource::Open(options);
        EXPECT_NE(source, nullptr);
        DeviceInputSource& device = *source;
        input->SetSource(std::move(source));
        return device;
    }

    static void Push(const std::vector<SDL_Event>& events) {
        // SDL_PushEvent copies the event into the queue and wants a pointer that is not const,
        // hence the copy in the loop. It returns 1 only when the event was queued: 0 means a
        // filter dropped it, a negative number an error.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // What a run left behind: its log and everything the widgets and the
    // probe ended on.
    std::string Outcome() {
        std::string out;
        for (const auto& e : log.Entries()) {
            char time[32];
            // Nine decimals make the time part of the comparison: an action that comes one frame
            // late gives another line even if its text is the same.
            std::snprintf(time, sizeof time, "[%.9f] ", e.time);
            out += time + EnumName(e.level) + " " + e.message + "\n";
        }
        out += "slider " + std::to_string(slider->Value()) + ", name \"" + field->GetText() + "\"" +
               (field->IsFocused() ? " editing" : "") + ", shown \"" + field->textComponent->GetText() + "\"\n";
        for (const auto& s : probe->seen) out += s + "\n";
        for (bool f : probe->focus) out += f ? "focus\n" : "no focus\n";
        out += Application::IsQuitRequested() ? "quit\n" : "";
        return out;
    }

    std::string RunDevice(const std::vector<Frame>& frames) {
        BuildScene();
        PlayDevice();
        // Clears what building the scene and opening the source logged, so that only the frames
        // themselves are compared with the script's run.
        log.Clear();
        for (const Frame& f : frames) {
            Push(f.events);
            world->Step(kDt);
        }
        return Outcome();
    }

    std::string RunScript(const std::vector<Frame>& frames) {
        BuildScene();
        std::string steps;
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (const char* s : frames[i].steps) {
                // Due in the middle of the frame before it: the frame's start applies it.
                std::string step = s;
                // Puts the time in by dropping the step's opening brace. For frame 1, {"press":
                // [200, 140]} becomes {"at": 0.150000, "press": [200, 140]}, halfway between 0.1
                // and 0.2, so rounding in the summed frame lengths cannot move it to a
                // neighbouring frame.
                steps += (steps.empty() ? "" : ", ") + std::string("{\"at\": ") + std::to_string(i * kDt + kDt / 2) +
                         ", " + step.substr(1);
            }
        input->SetSource(ScriptedInputSource::FromJson(Json::parse("{\"steps\": [" + steps + "]}"), "script"));
        log.Clear();
        for (std::size_t i = 0; i < frames.size(); ++i) world->Step(kDt);
        return Outcome();
    }

    // Paths of the buttons Escape may tap, in order of preference. PlayDevice reads the list, so a
    // test sets it before that call; BuildScene does not empty it.
    std::vector<std::string> backButtons;
    InputSystem* input = nullptr;
    Slider* slider = nullptr;
    InputField* field = nullptr;
    AxisProbe* probe = nullptr;
};

// Each case plays twice in a new scene, once from SDL events and once from script steps, and the
// two outcomes must be the same text. In the walking case W and then Up hold Vertical: releasing W
// changes nothing while Up is down. In the typing case the limit cuts "Zoë1234" to "Zoë12",
// backspace leaves "Zoë1", and w makes "Zoë1w"; what follows Enter in the same frame finds no
// field being edited and gives no step.
TEST_F(DeviceInputTest, DeviceEventsPlayExactlyAsTheScriptThatSaysTheSame) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        const char* expect;  // a part of the outcome that shows the case did something
    };
    // Window pixel (100, 230) is screen (200, (300 - 230) * 2) = (200, 140), the centre of Play.
    // On the slider, x 75 becomes 150, 110 becomes 220 and 125 becomes 250, and (250 - 100) / 200
    // gives the value 0.75. The moves to 90 and 110 fall in one frame, so the script has only the
    // drag to 220; the move to (10, 10) follows the release and has no step.
    const Case cases[] = {
        {"a click on the button's centre",
         {{{MouseButton(true, 100, 230), MouseButton(false, 100, 230)},
           {R"({"press": [200, 140]})", R"({"release": [200, 140]})"}},
          {}},
         "Play clicked"},
        {"a drag on the slider, the moves of a frame taken as one",
         {{{MouseButton(true, 75, 195), Motion(90, 195), Motion(110, 195)},
           {R"({"press": [150, 210]})", R"({"drag": [220, 210]})"}},
          {{Motion(125, 195), MouseButton(false, 125, 195), Motion(10, 10)},
           {R"({"drag": [250, 210]})", R"({"release": [250, 210]})"}},
          {}},
         "slider 0.75"},
        {"touch: the first finger is the pointer, SDL's mouse copy of it is dropped",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 230.0f / 300.0f), MouseButton(true, 100, 230, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERUP, 8, 0.9f, 0.9f),
            Finger(SDL_FINGERUP, 7, 0.25f, 230.0f / 300.0f)},
           {R"({"press": [200, 140]})", R"({"release": [200, 140]})"}},
          {}},
         "Play clicked"},
        {"W and D walk, arrows add nothing to a held key, Space jumps, repeats are no new presses",
         {{{Key(true, SDL_SCANCODE_W), Key(true, SDL_SCANCODE_D)},
           {R"({"hold": "Vertical", "value": 1})", R"({"hold": "Horizontal", "value": 1})"}},
          {{Key(true, SDL_SCANCODE_W, true), Key(true, SDL_SCANCODE_UP), Key(true, SDL_SCANCODE_SPACE)},
           {R"({"hold": "Jump", "value": 1})"}},
          {{Key(false, SDL_SCANCODE_W), Key(false, SDL_SCANCODE_SPACE)}, {R"({"hold": "Jump", "value": 0})"}},
          {{Key(false, SDL_SCANCODE_UP), Key(false, SDL_SCANCODE_D), Key(true, SDL_SCANCODE_LEFT)},
           {R"({"hold": "Vertical", "value": 0})", R"({"hold": "Horizontal", "value": 0})",
            R"({"hold": "Horizontal", "value": -1})"}},
          {}},
         "-1.000000 0.000000"},
        {"typing a name: composition, text cut at the limit, backspace, enter; letters are no movement",
         {{{MouseButton(true, 100, 140), MouseButton(false, 100, 140), Key(true, SDL_SCANCODE_D),
            Key(false, SDL_SCANCODE_D)},
           {R"({"press": [200, 320]})", R"({"release": [200, 320]})"}},
          {{Composition("Zo")}, {R"({"compose": "Zo"})"}},
          {{TextInput("Zoë"), TextInput("1234")}, {R"({"typing": "Zoë1234"})"}},
          {{Key(true, SDL_SCANCODE_BACKSPACE), Key(true, SDL_SCANCODE_W), TextInput("w")},
           {R"({"key": "backspace"})", R"({"typing": "w"})"}},
          {{Key(false, SDL_SCANCODE_W), Key(true, SDL_SCANCODE_RETURN), TextInput("x"),
            Key(true, SDL_SCANCODE_BACKSPACE)},
           {R"({"key": "enter"})"}},
          {}},
         "name ends Zoë1w"},
        {"the window's focus, a second loss dropped",
         {{{WindowFocus(false), WindowFocus(false)}, {R"({"focus": false})"}},
          {{WindowFocus(true)}, {R"({"focus": true})"}}},
         "no focus\nfocus\n"},
        {"closing the window", {{{Quit()}, {R"({"quit": true})"}}}, "\nquit\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string device = RunDevice(c.frames);
        const std::string script = RunScript(c.frames);
        EXPECT_EQ(device, script);
        EXPECT_NE(device.find(c.expect), std::string::npos) << device;
    }
}

// Escape becomes a tap on the first button of the list that is active and not covered. Pause stays
// visible in all three cases, since Options covers only the left 400 pixels and Pause starts at
// 700; so in the second case it is the order of the list that picks Back.
TEST_F(DeviceInputTest, EscapeTapsTheBackOrPauseButtonThatIsShownAndUncovered) {
    struct Case {
        const char* name;
        bool optionsShown, optionsCovered;
        const char* tapped;  // none: Escape does nothing
    };
    const Case cases[] = {
        {"only the game's screen", false, false, "Pause"},
        {"a screen over it", true, false, "Back"},
        {"that screen's back button under a toast", true, true, "Pause"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        Canvas* canvas = world->FindFirstObjectOfType<Canvas>();
        GameObject* hud = Widget(canvas, "Hud", 0, 0, 800, 600);
        GameObject* pause = Widget(hud, "Pause", 700, 500, 100, 100);
        pause->AddComponent<Image>();
        pause->AddComponent<Button>()->OnClick()->AddListener([] { Log::Debug("Pause clicked"); });
        GameObject* options = Widget(canvas, "Options", 0, 0, 400, 600);
        options->AddComponent<Image>();
        GameObject* back = Widget(options, "Back", 0, 0, 200, 100);
        back->AddComponent<Image>();
        back->AddComponent<Button>()->OnClick()->AddListener([] { Log::Debug("Back clicked"); });
        options->SetActive(c.optionsShown);
        // Added to the canvas after Options, so it lies on top: its 400 x 200 cover the 200 x 100
        // of Back, which must then be passed over though it is still active.
        if (c.optionsCovered) Widget(canvas, "Toast", 0, 0, 400, 200)->AddComponent<Image>();
        backButtons = {"Canvas/Options/Back", "Canvas/Hud/Pause", "Canvas/Missing"};
        PlayDevice();
        log.Clear();
        // One press as a keyboard sends it: down, a repeat while held, up. Only the first may tap,
        // so the counts below are exactly 1.
        Push({Key(true, SDL_SCANCODE_ESCAPE), Key(true, SDL_SCANCODE_ESCAPE, true), Key(false, SDL_SCANCODE_ESCAPE)});
        world->Step(kDt);
        EXPECT_EQ(log.Count(LogLevel::Debug, "clicked"), 1);
        EXPECT_EQ(log.Count(LogLevel::Debug, std::string(c.tapped) + " clicked"), 1);
        EXPECT_EQ(log.Count(LogLevel::Debug, std::string("Input: tap Canvas/") + (c.tapped[0] == 'B' ? "Options/Back" : "Hud/Pause")), 1);
    }
    // Nothing shown to go back with: Escape is no step at all.
    BuildScene();
    backButtons = {"Canvas/Options/Back"};
    PlayDevice();
    log.Clear();
    Push({Key(true, SDL_SCANCODE_ESCAPE)});
    world->Step(kDt);
    EXPECT_EQ(log.Entries().size(), 0u);
}

// The source takes at most eventsPerFrame events a frame and leaves the rest queued for the next.
// With 1024, the 10,000 events need nine full frames, 9,216 events, and a tenth for the last 784.
TEST_F(DeviceInputTest, AFloodOfEventsIsTakenABoundedBatchAFrameAndEndsWhereTheEventsLeftIt) {
    BuildScene();
    DeviceInputSource& device = PlayDevice(1024);
    // A drag on the slider of thousands of moves, a click on the field, and thousands of typed texts.
    std::vector<SDL_Event> flood{MouseButton(true, 75, 195)};
    // The press is the first entry, so 5,999 moves follow, running over and over from x 75 to 124.
    // The drag then ends on 125, which is 250 on the screen and 0.75 on the slider.
    for (int i = 0; flood.size() < 6'000; ++i) flood.push_back(Motion(75 + i % 50, 195));
    flood.push_back(Motion(125, 195));
    flood.push_back(MouseButton(false, 125, 195));
    flood.push_back(MouseButton(true, 100, 140));
    flood.push_back(MouseButton(false, 100, 140));
    while (flood.size() < 10'000) flood.push_back(TextInput("ab"));
    ASSERT_EQ(flood.size(), 10'000u);
    Push(flood);
    log.Clear();
    std::size_t taken = 0;
    int frames = 0;
    for (; frames < 20 && taken < flood.size(); ++frames) {
        world->Step(kDt);
        EXPECT_LE(device.LastFrameEvents(), 1024u);
        taken += device.LastFrameEvents();
    }
    EXPECT_EQ(taken, flood.size());
    EXPECT_EQ(frames, 10) << "ceil(10000 / 1024) frames";
    EXPECT_EQ(slider->Value(), 0.75f);
    // The first two texts give "abab", and the third has room for its a only.
    EXPECT_EQ(field->GetText(), "ababa") << "the field's limit cuts the typing";
    // A run of moves or of text is one step in a frame: a few steps a frame, not thousands.
    EXPECT_LE(log.Count(LogLevel::Debug, "Input:"), 3 * frames + 4);
}

// Records a live run frame by frame, saves it, and plays the file in a new scene. The outcomes
// hold times and one probe line a frame, so the replay has to give back the same input in the same
// frames and the same frame lengths.
TEST_F(DeviceInputTest, ARecordedRunReplaysFromItsScriptToTheSameLog) {
    const std::vector<std::vector<SDL_Event>> frames = {
        {MouseButton(true, 100, 230)},
        {MouseButton(false, 100, 230), Key(true, SDL_SCANCODE_A)},
        {},
        {MouseButton(true, 75, 195), Motion(100, 195), Key(false, SDL_SCANCODE_A)},
        {Motion(125, 195), MouseButton(false, 125, 195), Key(true, SDL_SCANCODE_SPACE)},
        {Key(false, SDL_SCANCODE_SPACE), MouseButton(true, 100, 140), MouseButton(false, 100, 140)},
        {Composition("A"), TextInput("Ann")},
        {Key(true, SDL_SCANCODE_BACKSPACE), TextInput("é"), Key(true, SDL_SCANCODE_KP_ENTER)},
        {WindowFocus(false)},
        {WindowFocus(true), Key(true, SDL_SCANCODE_S)},
        {Quit()},
    };
    // Uneven frames, as a real clock makes them.
    const double dts[] = {0.016, 0.0334, 0.0171, 0.05, 0.0166667, 0.02, 0.1, 0.0161, 0.25, 0.0169, 0.033};

    BuildScene();
    PlayDevice();
    InputRecorder recorder;
    recorder.Listen(*input);
    log.Clear();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Push(frames[i]);
        world->Step(dts[i]);
        // Told after the step, with the same length the world was given: these lengths are what
        // replay.Frames() hands back.
        recorder.Frame(dts[i]);
    }
    const std::string live = Outcome();
    // "Ann" loses its last letter to backspace and gains é; the keypad's Enter ends the edit as
    // Return does.
    EXPECT_NE(live.find("name ends Ané"), std::string::npos) << live;

    const auto path = std::filesystem::temp_directory_path() / ("lantern-recorded-" + std::to_string(::getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(recorder.Save(path, error)) << error;
    BuildScene();
    ScriptedInputSource& replay = ScriptedInputSource::Play(*world, path);
    std::filesystem::remove(path);
    ASSERT_EQ(replay.Frames().size(), frames.size());
    log.Clear();
    for (double dt : replay.Frames()) world->Step(dt);
    EXPECT_EQ(Outcome(), live);
    EXPECT_TRUE(replay.Finished());

    std::string unwritable;
    EXPECT_FALSE(recorder.Save("/nonexistent-folder/run.json", unwritable));
    EXPECT_NE(unwritable.find("/nonexistent-folder/run.json"), std::string::npos);
}

// A notification listed in notificationsOnFocusOut becomes pending when the window loses its
// focus. Losing it, regaining it and losing it again must leave one entry, not two.
TEST_F(DeviceInputTest, LosingAndRegainingTheWindowsFocusReschedulesTheNotifications) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("lantern-device-focus-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    BuildScene();
    Application::SetDataPath(dataDir.string());
    LocalNotifications::SetWallClockBase(1'800'000'000'000);
    auto config = std::make_shared<Extensions::Notifications::NotificationsConfig>();
    world->Assets().Add(Extensions::Notifications::NotificationsConfig::PATH_FOR_RESOURCES_LOAD, config);
    auto* registry = world->CreateGameObject("Notifications")->AddComponent<GameNotifications>();
    auto* recall = world->CreateGameObject("Recall")->AddComponent<Extensions::Notifications::GameNotification>();
    recall->title = "Miss you";
    recall->offsetSeconds = 60.0f;
    registry->notificationsOnFocusOut.push_back(
        {GameNotifications::NotificationType::Recall, Ref<Extensions::Notifications::GameNotification>(recall)});
    PlayDevice();

    auto pending = [] {
        std::vector<std::string> titles;
        for (const auto& p : LocalNotifications::Pending()) titles.push_back(p.title);
        return titles;
    };
    world->Step(kDt);
    EXPECT_TRUE(pending().empty());
    Push({WindowFocus(false)});
    world->Step(kDt);
    EXPECT_EQ(pending(), std::vector<std::string>{"Miss you"});
    Push({WindowFocus(true)});
    world->Step(kDt);
    Push({WindowFocus(false)});
    world->Step(kDt);
    EXPECT_EQ(pending(), std::vector<std::string>{"Miss you"}) << "the set is scheduled again, not added to";
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true, false}));
    world.reset();
    std::filesystem::remove_all(dataDir);
}

namespace {

// The game's portrait screen in any window: as large as fits, centred, its shape kept.
TEST(WindowLetterbox, TheScreenFitsTheWindowCentredWithItsShapeKept) {
    using R = engine::GameWindow::Rect;
    struct Case {
        int ww, wh, sw, sh;
        R want;
    };
    // The smaller of the two scales wins and fractions are cut. For 960 x 540 that is 540 / 1920:
    // the width is 1080 * 540 / 1920 = 303.75, cut to 303, and the left bar is (960 - 303) / 2 =
    // 328. In 8 x 8 the frame stops shrinking at 16 x 28, so its offsets turn negative: (8 - 16) /
    // 2 = -4 and (8 - 28) / 2 = -10.
    const Case cases[] = {
        {540, 960, 1080, 1920, {0, 0, 540, 960}},      // the same shape: the whole window
        {960, 540, 1080, 1920, {328, 0, 303, 540}},    // landscape: bars at the sides
        {540, 1200, 1080, 1920, {0, 120, 540, 960}},   // taller: bars above and below
        {541, 960, 1080, 1920, {0, 0, 540, 960}},      // a pixel over: the odd one is a bar
        {8, 8, 1080, 1920, {-4, -10, 16, 28}},         // tiny: the smallest frame, hanging over
        {0, 960, 1080, 1920, {0, 0, 0, 0}},            // no window
        {300, 400, 0, 0, {0, 0, 300, 400}},            // no screen size: the whole window
    };
    for (const Case& c : cases) {
        const R got = engine::GameWindow::Letterbox(c.ww, c.wh, c.sw, c.sh);
        EXPECT_EQ(got, c.want) << c.ww << "x" << c.wh << ": " << got.x << "," << got.y << " " << got.width << "x"
                               << got.height;
    }
}

}  // namespace
