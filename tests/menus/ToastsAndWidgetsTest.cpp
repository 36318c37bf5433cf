/*
 * Tests the toast pool, the fill bar and the special button on objects built by hand, with no
 * scene loaded. References that scene data would fill are assigned directly, which lets the tests
 * leave some of them out. Where something is missing or not implemented, the code must log an
 * error and carry on, so the log is checked as closely as the widgets.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/blocks/FillBar.h"
#include "game/menus/SpecialUIButton.h"
#include "game/flow/ToastsManager.h"

using engine::GameObject;

// Supplies the pool that the first two toast tests share.
class ToastsAndWidgetsTest : public testing_support::GameTest {
protected:
    // A pool of one hidden toast under "Toasts".
    ToastsManager* MakePool() {
        GameObject* root = world->CreateGameObject("Toasts");
        auto* pool = root->AddComponent<ToastsManager>();
        GameObject* view = world->CreateGameObject("Toast");
        view->transform()->SetParent(root->transform(), false);
        // A toast counts as free while its object is hidden, so it starts inactive and the first
        // ShowToast can take it.
        view->SetActive(false);
        auto* toast = view->AddComponent<Toast>();
        GameObject* label = world->CreateGameObject("Text");
        label->transform()->SetParent(view->transform(), false);
        toast->textComponent = label->AddComponent<engine::Text>();
        // The toast refers to its own object. A copy needs this reference pointed at itself, or
        // showing the copy would act on the original.
        toast->toastObject = view;
        pool->toastsPool = {toast};
        return pool;
    }
};

TEST_F(ToastsAndWidgetsTest, ABusyPoolGrowsByACopyOfItsFirstToastAndReusesHiddenOnes) {
    ToastsManager* pool = MakePool();
    EXPECT_EQ(ToastsManager::Instance().Get(), pool);
    pool->ShowToast("Name Cannot Be Empty, ReEnter Name");
    Toast* first = pool->toastsPool[0].Get();
    EXPECT_TRUE(first->gameObject()->ActiveSelf());
    EXPECT_EQ(first->textComponent->GetText(), "Name Cannot Be Empty, ReEnter Name");

    // The only toast is still visible, so the pool has to grow from one entry to two.
    pool->ShowToast("second");
    ASSERT_EQ(pool->toastsPool.size(), 2u);
    Toast* copy = pool->toastsPool[1].Get();
    EXPECT_EQ(copy->transform()->Parent(), first->transform()->Parent());
    EXPECT_EQ(copy->textComponent->GetText(), "second");
    EXPECT_EQ(first->textComponent->GetText(), "Name Cannot Be Empty, ReEnter Name");
    EXPECT_EQ(copy->toastObject.Get(), copy->gameObject()) << "the copy shows itself, not the original";

    first->gameObject()->SetActive(false);  // its own scene data hides it
    // The copy is still showing and the first toast is hidden, so the first is reused and the size
    // stays at 2.
    pool->ShowToast("third");
    EXPECT_EQ(pool->toastsPool.size(), 2u);
    EXPECT_EQ(first->textComponent->GetText(), "third");
}

TEST_F(ToastsAndWidgetsTest, InstanceIsTheLatestPoolAndIsSearchedAgainOnceItGoes) {
    ToastsManager* earlier = MakePool();
    ToastsManager* later = MakePool();
    EXPECT_EQ(ToastsManager::Instance().Get(), later) << "a later pool replaces the earlier";
    engine::Object::Destroy(later->gameObject());
    // The later pool is gone only at the end of the frame; after that, the lookup has to find the
    // earlier one.
    Frames(1);
    EXPECT_EQ(ToastsManager::Instance().Get(), earlier);
}

TEST_F(ToastsAndWidgetsTest, APoolWithNothingToCopySaysSoInsteadOfThrowing) {
    auto* pool = world->CreateGameObject("Toasts")->AddComponent<ToastsManager>();
    // One pool has no entries, the other a single empty reference; neither offers a toast to copy.
    std::vector<engine::Ref<Toast>> pools[] = {{}, {engine::Ref<Toast>()}};
    for (auto& entries : pools) {
        pool->toastsPool = entries;
        EXPECT_NO_THROW(pool->ShowToast("lost"));
        // A failed show must not leave an empty entry behind in the pool.
        EXPECT_EQ(pool->toastsPool.size(), entries.size());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"lost\" is not shown"), 2);
}

TEST_F(ToastsAndWidgetsTest, FillBarsShowAFillAndAWholePercentOrAPlainNumber) {
    GameObject* g = world->CreateGameObject("Health");
    auto* bar = g->AddComponent<FillBar>();
    bar->fillImage = world->CreateGameObject("Fill")->AddComponent<engine::Image>();
    bar->percentageText = world->CreateGameObject("Percent")->AddComponent<engine::Text>();
    bar->numberText = world->CreateGameObject("Number")->AddComponent<engine::Text>();
    bar->numberObj = bar->numberText->gameObject();
    bar->fillBarObj = bar->fillImage->gameObject();
    // The fill is x divided by y, held between 0 and 1: 150 of 100 gives 1, and -5 of 100 gives 0.
    // A maximum of zero gives 0, whatever x is. The percentage is cut, not rounded, so 99.9 of 100
    // reads "99%".
    struct Case {
        glm::vec2 value;
        float fill;
        const char* percent;
    } cases[] = {{{50, 100}, 0.5f, "50%"}, {{150, 100}, 1.0f, "100%"}, {{1, 3}, 1.0f / 3.0f, "33%"},
                 {{99.9f, 100}, 0.999f, "99%"}, {{-5, 100}, 0.0f, "0%"}, {{0, 0}, 0.0f, "0%"}, {{7, 0}, 0.0f, "0%"}};
    for (const auto& c : cases) {
        bar->SetFillAmount(c.value);
        EXPECT_NEAR(bar->fillImage->FillAmount(), c.fill, 1e-6) << c.value.x << "/" << c.value.y;
        EXPECT_EQ(bar->percentageText->GetText(), c.percent) << c.value.x << "/" << c.value.y;
        // The bar returns the pair as it was given, so 150 of 100 is kept although the shown fill
        // stops at 1.
        EXPECT_EQ(bar->FillAmount(), c.value);
    }

    bar->asNumbers = true;
    // The mode takes effect on enabling, so the object is switched off and on after the flag
    // changes.
    g->SetActive(false);
    g->SetActive(true);  // enabling in number mode hides the bar and shows the number
    EXPECT_FALSE(bar->fillBarObj->ActiveSelf());
    EXPECT_TRUE(bar->numberObj->ActiveSelf());
    // A marker value: the four updates below would overwrite it if number mode touched the image.
    bar->fillImage->SetFillAmount(0.25f);
    // Only x is shown, y is ignored, and the text has at most seven significant digits. So a third
    // becomes "0.3333333", and 12345678 is rounded and written with an exponent.
    for (auto [value, text] : {std::pair{glm::vec2(50, 100), "50"}, {glm::vec2(7.5f, 10), "7.5"},
                               {glm::vec2(1.0f / 3.0f, 1), "0.3333333"}, {glm::vec2(12345678, 1), "1.234568E+07"}}) {
        bar->SetFillAmount(value);
        EXPECT_EQ(bar->numberText->GetText(), text);
    }
    EXPECT_EQ(bar->fillImage->FillAmount(), 0.25f) << "number mode leaves the fill alone";
}

// Scene data may leave any of the bar's references out: each use of a missing
// one is an error line naming it, never a crash.
TEST_F(ToastsAndWidgetsTest, AFillBarMissingAReferenceSaysWhichInsteadOfCrashing) {
    // Each reference is left out in the mode that uses it: the image and percentage in bar mode,
    // the number text and its object in number mode.
    struct Case {
        bool asNumbers;
        const char* missing;
    } cases[] = {{false, "fillImage"}, {false, "percentageText"}, {true, "numberText"}, {true, "numberObj"}};
    for (const auto& c : cases) {
        log.Clear();
        GameObject* g = world->CreateGameObject("Bar");
        // Inactive while it is put together, so the enabling code runs only once the mode and the
        // references are set.
        g->SetActive(false);
        auto* bar = g->AddComponent<FillBar>();
        bar->asNumbers = c.asNumbers;
        std::string missing = c.missing;
        if (missing != "fillImage") bar->fillImage = world->CreateGameObject("Fill")->AddComponent<engine::Image>();
        if (missing != "percentageText")
            bar->percentageText = world->CreateGameObject("Percent")->AddComponent<engine::Text>();
        if (missing != "numberText") bar->numberText = world->CreateGameObject("Number")->AddComponent<engine::Text>();
        if (missing != "numberObj") bar->numberObj = world->CreateGameObject("NumberObj");
        g->SetActive(true);
        bar->SetFillAmount({1, 4});
        // The value is kept even when part of the display is missing.
        EXPECT_EQ(bar->FillAmount(), glm::vec2(1, 4)) << c.missing;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, missing + " is not set")) << c.missing;
        if (missing == "percentageText") {
            // One of four gives 0.25, so the missing text does not stop the image from being
            // updated.
            EXPECT_EQ(bar->fillImage->FillAmount(), 0.25f) << "the fill is still shown";
        }
    }
}

TEST_F(ToastsAndWidgetsTest, SpecialButtonsOnlyReportThatTheyAreNotImplemented) {
    // The button gets a canvas, a rectangle and an image so that a pointer event at its centre can
    // reach it.
    GameObject* canvas = world->CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* g = world->CreateGameObject("Special");
    g->transform()->SetParent(canvas->transform(), false);
    g->AddComponent<engine::RectTransform>();
    g->AddComponent<engine::Image>();
    auto* special = g->AddComponent<SpecialUIButton>();
    // Both listeners share one counter, so zero at the end means that neither was called.
    int raised = 0;
    special->onPointerDown.AddListener([&] { ++raised; });
    special->onPointerUp.AddListener([&] { ++raised; });
    auto* events = world->EnsureSystem<engine::EventSystem>();
    auto centre = *engine::EventSystem::ScreenPointOf(*g);
    EXPECT_NO_THROW(events->PointerDown(centre));
    EXPECT_NO_THROW(events->PointerUp(centre));
    // One error line for the press and one for the release.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not implemented"), 2);
    EXPECT_EQ(raised, 0);
}
