/*
 * Checks the rules for player names: which characters the filter keeps, how the check tells blank,
 * short and acceptable names apart, and how the CharacterLimit component applies the filter to an
 * input field as it changes. The first two are plain functions run over tables of cases, while the
 * component tests need a world. Lengths are counted in code points, not in bytes.
 */
#include "support/GameFixture.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/menus/CharacterLimit.h"
#include "game/menus/PlayerNameCheck.h"

#include <string>

namespace {

struct FilterCase {
    const char* name;
    std::string text;
    int maxCharacters;
    std::string kept;
};

}  // namespace

// In the case of broken bytes, \xC3 opens a two-byte character but "b" follows, so only the broken
// byte goes and "b" stays. The literal is split there because a hex escape would swallow the "b"
// as another digit.
TEST(CharacterLimitFilter, KeepsLettersDigitsAndSingleSpacesCutInCodePoints) {
    const FilterCase cases[] = {
        {"two spaces become one", "a  b", 10, "a b"},
        {"a dropped mark between spaces leaves the space flag set", "a ! b", 10, "a b"},
        {"a space before a dropped mark stays", "a !b", 10, "a b"},
        {"a single leading space stays", " ab", 10, " ab"},
        {"the default name loses its underscore", "Player_123", 10, "Player123"},
        {"twelve letters are cut to ten", "abcdefghijkl", 10, "abcdefghij"},
        {"tabs and other spaces are dropped, not counted as spaces", "a\t\u00A0\u3000b", 10, "ab"},
        {"letters and digits of any script pass", "Zo\u00EB \u0416\u4E2D \u0663", 10, "Zo\u00EB \u0416\u4E2D \u0663"},
        {"symbols, emoji and combining marks are dropped", "a\u00A9\U0001F600e\u0301", 10, "ae"},
        // Cut by code points, never inside one: ten two-byte letters are 20 bytes.
        {"the cut counts code points", "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 10,
         "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"},
        {"a kept space counts toward the limit", "ab cd ef", 4, "ab c"},
        {"bytes that are not UTF-8 are dropped", std::string("a\xFF\xC3") + "b\xED\xA0\x80", 10, "ab"},
        {"no room keeps nothing", "abc", 0, ""},
        {"a negative limit keeps nothing", "abc", -3, ""},
        {"empty stays empty", "", 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterLimit::Filter(c.text, c.maxCharacters), c.kept);
    }
}

// Spaces count toward the length once another character is present: "a b" has three and passes, "
// a" has two and is too short. Three spaces alone are Blank, although their number would be
// enough.
TEST(PlayerNameCheck, CountsCodePointsAndTellsBlankFromShort) {
    const struct {
        const char* text;
        NameCheck check;
    } cases[] = {
        {"", NameCheck::Blank},
        {"   ", NameCheck::Blank},
        {"\t\u3000\u2029", NameCheck::Blank},
        {"ab", NameCheck::TooShort},
        {" a", NameCheck::TooShort},
        // Two letters of two bytes each: four bytes, still two characters.
        {"\u00E9\u00E9", NameCheck::TooShort},
        {"abc", NameCheck::Acceptable},
        {"a b", NameCheck::Acceptable},
        {"\u00E9\u00E9\u00E9", NameCheck::Acceptable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPlayerName(c.text), c.check);
    }
}

class CharacterLimitFieldTest : public testing_support::GameTest {};

TEST_F(CharacterLimitFieldTest, TypedAndSetTextIsFilteredAsItChanges) {
    engine::GameObject* g = world->CreateGameObject("Name");
    // The object stays inactive until field, text and limit are set, so the filter wakes with all
    // of them in place.
    g->SetActive(false);
    auto* field = g->AddComponent<engine::InputField>();
    field->text = "Player_7";
    auto* limit = g->AddComponent<CharacterLimit>();
    limit->inputField = field;
    limit->maxCharacters = 6;
    std::vector<std::string> changes;
    field->onValueChanged.AddListener(g, [&](std::string t) { changes.push_back(t); });
    g->SetActive(true);
    // The underscore is dropped, the six letters fill the limit of 6, and the "7" is cut.
    EXPECT_EQ(field->GetText(), "Player") << "a text already in the field is filtered when the filter wakes";

    // Without the underscores and the second space this is "Ann Lee", seven characters, so the
    // last one is cut.
    field->SetText("Ann__  Lee");
    EXPECT_EQ(field->GetText(), "Ann Le");

    field->SetText("");
    field->ActivateInputField();
    // "Zoë" and one space make four, the second space and "!" are dropped, and "7" and a space
    // fill the limit of six. The space at the end is kept.
    field->AppendText("Zo\u00EB  !7 x y");
    EXPECT_EQ(field->GetText(), "Zo\u00EB 7 ") << "typing goes through the same rule, character by character";
    field->DeactivateInputField();
    // This listener was added before the filter woke, so it may see the raw text first; what
    // counts is that the kept text comes last.
    EXPECT_EQ(changes.back(), field->GetText()) << "the last change seen by others is the kept text";
}

TEST_F(CharacterLimitFieldTest, ContentWithoutAFieldOrWithNoRoomIsRefused) {
    struct {
        const char* fields;
        const char* says;
    } cases[] = {
        {R"({"maxCharacters": 10})", "\"inputField\" is not set"},
        {R"({"inputField": {"ref": "f", "component": "InputField"}, "maxCharacters": 0})", "must be at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        WriteContent({{"build.json", R"({"scenes": ["Name"]})"},
                      {"scenes/Name.json", std::string(R"({"objects": [{"id": "f", "name": "Field", "components": [
                           {"type": "InputField"}, {"type": "CharacterLimit", "fields": )") +
                                               c.fields + "}]}]}"}});
        OpenContent();
        try {
            world->Scenes().LoadNow("Name", engine::LoadSceneMode::Single);
            // Reached only when the load did not throw, so bad content that loads cannot pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            // The message has to give both the reason and the component, so that whoever edits the
            // content can find the place.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("CharacterLimit"), std::string::npos) << e.what();
        }
    }
}
