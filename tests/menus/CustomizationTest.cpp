/*
 * Drives the customization screen through its slider, from the stored colour record to the preview
 * and back to the store. A slider move makes the picker sample its gradient, update its own record
 * and handle, and raise OnColorChanged; the open screen previews the colour on the body material
 * and shows the apply button if it differs from the saved one. Applying writes the picked record
 * to GameConstants, and the open screen reads it back, which hides the button again. The fixture
 * stores green at slider value 1 before a test opens the screen, so the saved colour is known.
 */
#include "support/SettingsScreensFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameConstants.h"

using Data = SliderColorPicker::Data;
using engine::Color;
using MenuSystem::MenuType;

namespace {

class CustomizationTest : public testing_support::SettingsScreensTest {
protected:
    void SetUp() override {
        SettingsScreensTest::SetUp();
        Load("Play");
        // Green is also what the gradient gives at slider value 1, so moving the slider back there
        // makes the picked and saved colours equal again.
        Data green;
        green.sliderValue = 1.0f;
        green.color = Color(0, 1, 0, 1);
        GameConstants::SetPlayerBodyColorData(green.ToJson());
        SwitchTo<MenuSystem::Menu>(MenuType::Home);
    }
    PlayerCustomizationMenu* OpenScreen() { return SwitchTo<PlayerCustomizationMenu>(MenuType::PlayerCustomization); }
    static void ExpectColor(const Color& got, const Color& want) {
        EXPECT_NEAR(got.r, want.r, 1e-5f);
        EXPECT_NEAR(got.g, want.g, 1e-5f);
        EXPECT_NEAR(got.b, want.b, 1e-5f);
        EXPECT_NEAR(got.a, want.a, 1e-5f);
    }
    engine::Material& Body(PlayerCustomizationMenu& m) { return *m.playerBodyMaterial; }
    bool ApplyShown(PlayerCustomizationMenu& m) { return m.changeColorBtn->ActiveSelf(); }
};

TEST_F(CustomizationTest, OpeningShowsTheStoredColourWithTheApplyButtonHidden) {
    log.Clear();
    PlayerCustomizationMenu* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->SavedData().sliderValue, 1.0f);
    ExpectColor(Body(*screen).GetColor(), Color(0, 1, 0, 1));
    EXPECT_FALSE(ApplyShown(*screen));
    EXPECT_FLOAT_EQ(screen->colorPicker->slider->Value(), 1.0f);
    ExpectColor(screen->colorPicker->handle->GetColor(), Color(0, 1, 0, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Updating save data"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Updating Save data"));
}

TEST_F(CustomizationTest, MovingTheSliderPicksFromTheGradientAndPreviewsIt) {
    PlayerCustomizationMenu* screen = OpenScreen();
    SliderColorPicker& picker = *screen->colorPicker;
    int raised = 0;
    const Data* carried = nullptr;
    picker.OnColorChanged.Subscribe(&raised, [&](const Data& d) {
        ++raised;
        carried = &d;
    });
    // Near value 1 the gradient shifts 1.5 of colour per slider unit: 0.5 lies half a unit below,
    // giving 0.75 red and 0.25 green. Two rows bracket the tolerance of the apply button: 1.0005
    // gives 0.00075 blue and keeps it hidden, 1.003 gives 0.0045 and shows it. Each value differs
    // from the one before, so each step is a real change of the slider.
    struct Case {
        float value;
        Color color;
        bool applyShown;
    } cases[] = {
        {0.0f, Color(1, 0, 0, 1), true},        {0.5f, Color(0.75f, 0.25f, 0, 1), true},
        {2.0f, Color(0, 0, 1, 1), true},        {1.0005f, Color(0, 0.99925f, 0.00075f, 1), false},
        {1.003f, Color(0, 0.9955f, 0.0045f, 1), true}, {1.0f, Color(0, 1, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = raised;
        picker.slider->SetValue(c.value);
        EXPECT_EQ(raised, before + 1);
        EXPECT_EQ(carried, &picker.SelectedData()) << "the picker's own record";
        EXPECT_FLOAT_EQ(picker.SelectedData().sliderValue, c.value);
        ExpectColor(picker.SelectedData().color, c.color);
        ExpectColor(picker.handle->GetColor(), c.color);
        ExpectColor(Body(*screen).GetColor(), c.color);
        EXPECT_EQ(ApplyShown(*screen), c.applyShown);
    }
    // Alpha is not compared; the precision bound is strict.
    EXPECT_TRUE(screen->CompareRGB(Color(0, 1, 0, 1), Color(0, 1, 0, 0.2f), 3));
    // With precision 3 the bound is 0.001: a difference of exactly that much counts as different,
    // 0.0009 as equal.
    EXPECT_FALSE(PlayerCustomizationMenu::AreEqual(0.0, 0.001, 3));
    EXPECT_TRUE(PlayerCustomizationMenu::AreEqual(0.0, 0.0009, 3));
    EXPECT_TRUE(PlayerCustomizationMenu::AreEqual(0.5, 0.5, 0));
}

TEST_F(CustomizationTest, ApplyingStoresThePickedRecordAndItIsReadBackWhileOpen) {
    PlayerCustomizationMenu* screen = OpenScreen();
    screen->colorPicker->slider->SetValue(2.0f);
    ASSERT_TRUE(ApplyShown(*screen));
    screen->ApplyColor();
    EXPECT_EQ(GameConstants::PlayerBodyColorData(), screen->colorPicker->SelectedData().ToJson());
    EXPECT_FALSE(ApplyShown(*screen));
    EXPECT_FLOAT_EQ(screen->SavedData().sliderValue, 2.0f);
    ExpectColor(screen->SavedData().color, Color(0, 0, 1, 1));

    // Closed, it neither listens to the store nor previews.
    SwitchTo<MenuSystem::Menu>(MenuType::Home);
    GameConstants::SetPlayerBodyColorData(GameConstants::DefaultBodyColorJson);
    EXPECT_FLOAT_EQ(screen->SavedData().sliderValue, 2.0f);
    screen->colorPicker->slider->SetValue(0.0f);
    SCOPED_TRACE("the last preview stays on the material");
    ExpectColor(Body(*screen).GetColor(), Color(0, 0, 1, 1));
}

TEST_F(CustomizationTest, AZeroMaximumPicksTheFirstColourAndAnUnreadableGradientPicksNothingWithOneError) {
    PlayerCustomizationMenu* screen = OpenScreen();
    SliderColorPicker& picker = *screen->colorPicker;
    for (float maximum : {0.0f, -3.0f}) {
        SCOPED_TRACE(maximum);
        // The minimum goes down to -5 first, so that a maximum of -3 still lies above it. The
        // values picked are then -1 and -4, and both must give red, the gradient's first colour.
        picker.slider->SetMinValue(-5.0f);
        picker.slider->SetMaxValue(maximum);
        picker.PickColor(maximum - 1.0f);
        ExpectColor(picker.SelectedData().color, Color(1, 0, 0, 1));
    }

    picker.colorToPickFrom->SetSprite(world->Assets().Find<engine::Sprite>("Blank"));
    // A copy, because SelectedData gives access to the picker's own record, and a reference would
    // hide a change to it.
    const Data before = picker.SelectedData();
    const Color handle = picker.handle->GetColor();
    int raised = 0;
    picker.OnColorChanged.Subscribe(&raised, [&](const Data&) { ++raised; });
    log.Clear();
    for (float v : {0.1f, 0.2f, 0.3f}) picker.PickColor(v);
    // Three picks in a row give one error line, so dragging over an unreadable gradient does not
    // fill the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no readable picture"), 1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(picker.SelectedData().sliderValue, before.sliderValue);
    EXPECT_EQ(picker.handle->GetColor(), handle);
    picker.colorToPickFrom->SetSprite(nullptr);
    picker.PickColor(0.4f);
    EXPECT_EQ(raised, 0);
}

TEST_F(CustomizationTest, WithoutAnAdTheColourIsNotAppliedAndBackGoesWhereItCameFrom) {
    PlayerCustomizationMenu* screen = OpenScreen();
    screen->colorPicker->slider->SetValue(0.0f);
    const std::string stored = GameConstants::PlayerBodyColorData();
    const int clicks = Clicks();
    // No ad can be shown here, so the request ends in a toast and the picked colour stays a
    // preview: the store is unchanged and the button still offers it.
    screen->Listener_RW_ApplyColor();
    EXPECT_EQ(GameConstants::PlayerBodyColorData(), stored);
    EXPECT_TRUE(ApplyShown(*screen));
    EXPECT_EQ(Toasts("Rewarded Ad Failed to Show"), 1);
    EXPECT_EQ(Clicks(), clicks + 1);
    screen->Listener_OnLeftBtn();
    EXPECT_EQ(CurrentType(), MenuType::Home);
    EXPECT_EQ(Clicks(), clicks + 2);
}

}  // namespace
