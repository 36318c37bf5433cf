/*
 * Puts buttons, toggles, sliders and input fields on a canvas, works them by setters and by
 * simulated pointer input, and checks which events they raise. Listeners append what they hear to
 * local vectors, so a test compares the whole sequence of events, including the ones that must not
 * come. One test loads its button from scene JSON instead, to follow a bound handler through a
 * copy.
 */
#include "support/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// A handler scene data can bind to: counts its calls.
class ClickCounter : public Component {
    ENGINE_COMPONENT(ClickCounter, Component)
public:
    // Publishes the method under the name that the "method" entry of a scene's click binding
    // gives.
    static void Bind(ClassBuilder<ClickCounter>& b) { b.Handler("Count", &ClickCounter::Count); }
    void Count() { ++count; }
    int count = 0;
};
}  // namespace

class WidgetTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Registered before a test opens content, so a scene can name ClickCounter as a component
        // type.
        ClassRegistry::Register<ClickCounter>();
        canvas = MakeCanvas();
    }
    // Puts an Image and then the widget on one new object. The default rect runs from 0 to 100
    // both ways, so a tap at (50, 50) hits its middle.
    template <class T>
    T* Make(const char* name, float x = 0, float y = 0, float w = 100, float h = 100) {
        GameObject* g = Widget(canvas, name, x, y, w, h);
        g->AddComponent<Image>();
        return g->AddComponent<T>();
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, WhoeverHoldsAButtonsClickEventAnswersItsClicks) {
    auto* button = Make<Button>("Button");
    std::vector<std::string> heard;
    auto first = std::make_shared<ButtonClickedEvent>();
    auto second = std::make_shared<ButtonClickedEvent>();
    first->AddListener([&] { heard.push_back("first"); });
    second->AddListener([&] { heard.push_back("second"); });

    button->SetOnClick(first);
    Tap({50, 50});
    button->SetOnClick(second);
    Tap({50, 50});
    // The button holds this very object rather than a copy, so a listener added after SetOnClick
    // is heard too. The third tap therefore adds two entries, four in all.
    second->AddListener([&] { heard.push_back("second, added later"); });  // the holder's own object
    Tap({50, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second", "second, added later"}));
    button->SetOnClick(std::make_shared<ButtonClickedEvent>());
    Tap({50, 50});
    EXPECT_EQ(heard.size(), 4u) << "an event without listeners leaves the button inert";
}

TEST_F(WidgetTest, CopiesOfAButtonAnswerWithTheirOwnClickEvent) {
    // The binding's target is the card itself, by id. A copy that kept this reference as it stands
    // would count its clicks on the original.
    WriteContent({{"build.json", R"({"scenes": ["Menu"]})"},
                  {"scenes/Menu.json", R"({"objects": [
                      {"id": "card", "name": "Card", "components": [
                          {"type": "RectTransform"}, {"type": "Image"}, {"type": "ClickCounter"},
                          {"type": "Button", "fields": {"onClick": [{"target": {"ref": "card", "component": "ClickCounter"}, "method": "Count"}]}}]}
                  ]})"}});
    OpenContent();
    world->Scenes().LoadNow("Menu", LoadSceneMode::Single);
    GameObject* card = world->FindByName("Card");
    ASSERT_NE(card, nullptr);
    GameObject* copy = world->Instantiate(*card);
    auto* original = card->GetComponent<Button>();
    auto* copied = copy->GetComponent<Button>();
    EXPECT_NE(original->OnClick(), copied->OnClick()) << "each copy holds an event object of its own";
    original->OnClick()->AddListener([] {});
    // The scene's binding isn't part of this count: it is 0 here, yet the press below still
    // reaches Count.
    EXPECT_EQ(copied->OnClick()->ListenerCount(), 0u);
    // Pressed directly instead of by a tap, so it doesn't matter which of the two cards lies under
    // the pointer.
    copied->Press();
    EXPECT_EQ(copy->GetComponent<ClickCounter>()->count, 1) << "the binding points at the copy";
    EXPECT_EQ(card->GetComponent<ClickCounter>()->count, 0);
}

// The toggles stand side by side at x = 0, 100 and 200, so taps at 50 and 150 hit the first and
// the second. The group is joined while they are all off.
TEST_F(WidgetTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        toggles[i] = Make<Toggle>(("T" + std::to_string(i)).c_str(), 100.0f * static_cast<float>(i), 0, 100, 100);
        // i is captured by value because the listener outlives the loop's variable; the vector is
        // captured by reference.
        toggles[i]->onValueChanged.AddListener(
            [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    Tap({50, 50});
    EXPECT_TRUE(toggles[0]->IsOn());
    Tap({50, 50});
    EXPECT_FALSE(toggles[0]->IsOn()) << "without a group a click turns it off again";
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off"}));

    changes.clear();
    for (Toggle* t : toggles) t->SetGroup(group);
    Tap({50, 50});
    Tap({150, 50});  // turns 0 off
    Tap({150, 50});  // the last one on stays on
    // The toggle that gives way reports before the one that takes over, and the third tap adds
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off", "1 on"}));
    EXPECT_TRUE(toggles[1]->IsOn());
    group->SetAllowSwitchOff(true);
    Tap({150, 50});
    EXPECT_FALSE(toggles[1]->IsOn());

    changes.clear();
    // The other two are off by now, so the group has nothing to turn off and an empty list proves
    // both calls silent.
    toggles[2]->SetIsOnWithoutNotify(true);
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(changes.empty()) << "setting without notifying, then setting the same state, raises nothing";
}

TEST_F(WidgetTest, SlidersRaiseValueChangedOnlyOnARealChange) {
    auto* slider = Make<Slider>("Volume", 100, 100, 200, 20);
    slider->SetMaxValue(10);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // Values are clamped to 0..10 before they are compared. 12 becomes 10 and is reported; 20
    // becomes 10 again and is not; -3 becomes 0. Five calls raise three events.
    struct Step {
        float set;
        float value;
    } steps[] = {{4, 4}, {4, 4}, {12, 10}, {20, 10}, {-3, 0}};
    for (const auto& s : steps) {
        slider->SetValue(s.set);
        EXPECT_EQ(slider->Value(), s.value) << s.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 0}));
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->Value(), 7);
    slider->SetWholeNumbers(true);
    // 2.6 is rounded to 3 before it is reported.
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 0, 3}));

    // Turned off again so that the drag below can land on fractions.
    slider->SetWholeNumbers(false);
    heard.clear();
    Events().dragThreshold = 5;
    // The track runs from x = 100 to 300. (150 - 100) / 200 = 0.25 of 10 gives 2.5 on the press
    // itself, and 250 gives 7.5. The release in the same place adds no event.
    Events().PointerDown({150, 110});  // a quarter along
    Events().PointerMove({250, 110});  // three quarters
    Events().PointerUp({250, 110});
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f}));
}

TEST_F(WidgetTest, InputFieldsLimitValidateAndReportTheEndOfAnEdit) {
    auto* field = Make<InputField>("Name", 0, 0, 300, 50);
    auto* label = Widget(field, "Label", 0, 0, 300, 50)->AddComponent<Text>();
    field->textComponent = label;
    field->characterLimit = 5;
    // Returns the character to accept it, or a zero character to refuse it; digits are refused
    // here.
    field->onValidateInput = [](const std::string&, int, char32_t c) { return (c >= U'0' && c <= U'9') ? U'\0' : c; };
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](std::string t) { changed.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

    field->SetText("Bob");
    field->SetText("Bob");
    // Seven characters cut to five. The repeated "Bob" raised no event, and setting text from code
    // ends no edit.
    field->SetText("Roberta");
    EXPECT_EQ(field->GetText(), "Rober") << "cut to the limit";
    EXPECT_EQ(changed, (std::vector<std::string>{"Bob", "Rober"}));
    EXPECT_TRUE(ended.empty());

    changed.clear();
    // Emptying the field counts as a change, the first of the six expected below.
    field->SetText("");
    Tap({50, 25});  // selects the field: the edit starts
    EXPECT_TRUE(field->IsFocused());
    field->AppendText("A1\xC3\xA9xyz");  // the digit is refused, the limit stops the rest
    // Five characters but six bytes, so the limit counts characters.
    EXPECT_EQ(field->GetText(), "A\xC3\xA9xyz");
    EXPECT_EQ(label->GetText(), field->GetText());
    EXPECT_EQ(changed.size(), 6u);  // the clearing, then one change per accepted character
    Tap({700, 500});                // pressing elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"A\xC3\xA9xyz"}));
    // The edit ended with the tap outside, so this call must not report a second end.
    field->DeactivateInputField();
    EXPECT_EQ(ended.size(), 1u) << "no edit, no end of one";
}
