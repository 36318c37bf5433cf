/*
 * Checks how the header bar keeps its coin label in step with the stored coins and how its left
 * button lays out text and icon.
 */
#include "support/MenuFixture.h"

using namespace testing_support;

TEST_F(MenuTest, TheCoinLabelFollowsTheStoredCoinsOnlyWhileTheBarIsEnabled) {
    EXPECT_EQ(header->coinsText->GetText(), "0");
    GameConstants::SetCoins(120);
    EXPECT_EQ(header->coinsText->GetText(), "120");
    header->SetEnabled(false);
    GameConstants::SetCoins(75);
    EXPECT_EQ(header->coinsText->GetText(), "120");
    header->SetEnabled(true);
    EXPECT_EQ(header->coinsText->GetText(), "75") << "refreshed when enabled again";
}

TEST_F(MenuTest, ABlankLabelHidesItAndLeavesTheIconWhereItIs) {
    auto* icon = header->leftBtnIconImage->GetRectTransform();
    // The order matters: "Back" moves the icon from x 120 to 30, and the blank text after it
    // leaves the icon at 30 instead of returning it.
    struct Case {
        const char* text;
        bool shown;
        glm::vec2 iconAt;
    } cases[] = {{"   ", false, {120, 0}}, {"", false, {120, 0}}, {"Back", true, {30, 0}}, {" \t", false, {30, 0}}};
    for (const auto& c : cases) {
        header->SetLeftBtnText(c.text);
        EXPECT_EQ(header->leftBtnText->GetText(), c.text);
        EXPECT_EQ(header->leftBtnText->gameObject()->ActiveSelf(), c.shown) << '"' << c.text << '"';
        EXPECT_EQ(icon->AnchoredPosition(), c.iconAt) << '"' << c.text << '"';
    }
}
