/*
 * Tests the store version check by handing record texts straight to the checker and watching the
 * update menu, description, button, log and raised event. Record builds the JSON text and
 * MakeScene wires a checker to its scene objects. DataRetrieveSuccess then parses the text, keeps
 * the record in storeData and shows the menu when the store is newer. The scene pointers belong to
 * the current world, so a test that replaces the world must call MakeScene again before using
 * them.
 */
#include "OnlineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/VersionChecker.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using GameData = VersionChecker::GameData;

// A store record whose Android entry has these members (absent when none).
std::string Record(std::optional<std::string> build, std::optional<std::string> version,
                   const std::string& url = "https://store.example.com/lantern",
                   std::optional<std::string> description = "A new release: Lights & Shadows") {
    engine::OrderedJson play = engine::OrderedJson::object();
    play["gameName"] = "Lantern";
    // nullopt leaves the member out, which differs from an empty text: a missing build counts as
    // 0, while an empty one is an error.
    if (version) play["appVersion"] = *version;
    if (build) play["buildVersion"] = *build;
    play["storeURL"] = url;
    if (description) play["description"] = *description;
    engine::OrderedJson j;
    // This entry looks far newer in every record, so a check that read it by mistake would offer
    // an update where none is expected, such as for equal versions.
    j["appStoreData"] = {{"gameName", "Lantern"}, {"appVersion", "9.9.9"}, {"buildVersion", "99"}};
    j["playStoreData"] = play;
    return j.dump();
}

class VersionCheckerTest : public testing_online::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        MakeScene();
    }
    void MakeScene() {
        // Store version 1.0 is older than this 1.0.9, so in the tests that keep it an offer for
        // Record("3", "1.0") comes from the build number alone.
        engine::Application::SetVersion("1.0.9");
        menu = world->CreateGameObject("Update Menu");
        menu->SetActive(false);
        description = world->CreateGameObject("Description")->AddComponent<engine::Text>();
        button = world->CreateGameObject("Update")->AddComponent<engine::Button>();
        checker = world->CreateGameObject("Checker")->AddComponent<VersionChecker>();
        checker->updateMenu = menu;
        checker->descriptionText = description;
        checker->updateButton = button;
        // The order is checked inside the listener, since after the call the menu is active either
        // way.
        checker->onVersionCheckUpdateAvailable.AddListener([this](GameData d) {
            EXPECT_TRUE(menu->ActiveSelf()) << "raised after the screen is shown";
            offered.push_back(d);
        });
    }

    engine::GameObject* menu = nullptr;
    engine::Text* description = nullptr;
    engine::Button* button = nullptr;
    VersionChecker* checker = nullptr;
    std::vector<GameData> offered;
};

TEST_F(VersionCheckerTest, VersionCompareReadsDotSeparatedNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // 4294967306 is 2^32 + 10 and wraps to 10. 2147483648 wraps to -2147483648, which is below 1;
    // subtracting the two would overflow, so the sign of a difference cannot replace a direct
    // comparison.
    const Case cases[] = {
        {"1.0.10", "1.0.9", 1},  // by number, not text order
        {"1.0", "1.0.0", 0},     // a missing component is 0
        {"1.0.0", "1.0.1", -1},
        {"1.0.1", "1", 1},
        {"1", "1.", 0},
        {"1..2", "1.0.2", 0},  // an empty component is 0
        {"", "", 0},
        {"", "0.1", -1},
        {"2", "10", -1},
        {"1.b", "1.9", 1},        // every code unit but the dot is a digit: 'b' - '0' = 50
        {"4294967306", "10", 0},  // components wrap at 32 bits
        {"2147483648", "1", -1},  // ... and are signed
        {"1.2147483647", "1.2147483646", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(VersionChecker::VersionCompare(c.a, c.b), c.expected);
        EXPECT_EQ(VersionChecker::VersionCompare(c.b, c.a), -c.expected);
    }
}

TEST_F(VersionCheckerTest, OffersTheUpdateWhenTheStoreIsNewer) {
    struct Case {
        const char* name;
        std::optional<std::string> build;
        std::optional<std::string> version;
        const char* appVersion;
        bool offered;
        LogLevel level;  // of the one line the check writes, Debug for none
        const char* line;
    };
    // Our build is 2 in these cases. A higher store build offers the update whatever the versions
    // say; otherwise the version decides, even for an older build: build 1 with 1.1 against 1.0 is
    // offered. A build may have a sign and spaces around it but must fit an int, so 2147483648,
    // one past the limit, is refused. VersionCompare ranks 1.b above 1.9, but here the letter
    // stops the check and nothing is offered.
    const Case cases[] = {
        {"a newer build decides alone", "3", "0.1", "9.9", true, LogLevel::Debug, nullptr},
        {"a newer build needs no version", "3", std::nullopt, "1.0", true, LogLevel::Debug, nullptr},
        {"same build, newer version", "2", "1.0.10", "1.0.9", true, LogLevel::Debug, nullptr},
        {"same build, equal versions", "2", "1.0", "1.0.0", false, LogLevel::Debug, nullptr},
        {"same build, older version", "2", "1.0.0", "1.0.1", false, LogLevel::Debug, nullptr},
        {"older build, newer version", "1", "1.1", "1.0", true, LogLevel::Debug, nullptr},
        {"no build counts as 0", std::nullopt, "1.1", "1.0", true, LogLevel::Debug, nullptr},
        {"signed build", "-4", "1.1", "1.0", true, LogLevel::Debug, nullptr},
        {"build with spaces around", " 5 ", "0.1", "1.0", true, LogLevel::Debug, nullptr},
        {"build with a letter", "5a", "9.9", "1.0", false, LogLevel::Error, "is not a whole number"},
        {"empty build", "", "9.9", "1.0", false, LogLevel::Error, "is not a whole number"},
        {"build past 32 bits", "2147483648", "9.9", "1.0", false, LogLevel::Error, "is not a whole number"},
        {"no version when builds do not decide", "2", std::nullopt, "1.0", false, LogLevel::Error, "no appVersion"},
        {"letters in the store version", "2", "1.b", "1.9", false, LogLevel::Warning, "digits and dots"},
        {"letters in our version", "2", "1.1", "1.0-beta", false, LogLevel::Warning, "digits and dots"},
        {"empty store version", "2", "", "1.0", false, LogLevel::Warning, "digits and dots"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        offered.clear();
        menu->SetActive(false);
        // The version changes after the checker was made, so the check has to read it at each
        // call.
        engine::Application::SetVersion(c.appVersion);
        const std::string record = Record(c.build, c.version);
        checker->DataRetrieveSuccess(record);
        EXPECT_EQ(menu->ActiveSelf(), c.offered);
        EXPECT_EQ(offered.size(), c.offered ? 1u : 0u);
        ASSERT_TRUE(checker->storeData.has_value()) << "the record is kept whatever the check decides";
        EXPECT_EQ(*checker->storeData, *VersionChecker::StoreData::FromJson(record));
        if (c.line) {
            EXPECT_EQ(log.Count(c.level, c.line), 1);
        }
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), c.line ? 1 : 0);
    }
}

TEST_F(VersionCheckerTest, TextsThatAreNoRecord) {
    // Build 1 and version 1.0 are both older than ours, so this record is kept without showing the
    // menu, which nothing below hides again.
    checker->DataRetrieveSuccess(Record("1", "1.0"));
    const auto kept = checker->storeData;
    ASSERT_TRUE(kept);
    struct Case {
        const char* name;
        const char* text;
        bool storeDataKept;
        bool error;
    };
    // Blank text and null clear the earlier record quietly; broken or wrongly shaped text logs one
    // error and leaves the earlier record in place. A build given as the number 3 is the wrong
    // shape: it must be text.
    const Case cases[] = {
        {"empty", "", false, false},
        {"white space", "  \n", false, false},
        {"null", "null", false, false},
        {"not JSON", "{\"playStoreData\": ", true, true},
        {"not an object", "[1, 2]", true, true},
        {"entry of the wrong kind", R"({"playStoreData": "1.2"})", true, true},
        {"member of the wrong kind", R"({"playStoreData": {"buildVersion": 3}})", true, true},
        {"too deep", "{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}", true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Put back for each case, because the first three clear it and would leave the later ones
        // nothing to keep.
        checker->storeData = kept;
        checker->DataRetrieveSuccess(c.text);
        EXPECT_EQ(checker->storeData.has_value(), c.storeDataKept);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        EXPECT_FALSE(menu->ActiveSelf());
    }
    // A record without the Android entry is kept and offers nothing.
    checker->DataRetrieveSuccess(R"({"appStoreData": {"buildVersion": "50"}})");
    // The last case left a record with an Android entry, so its absence now shows that a new
    // record replaces the old one whole instead of merging with it. Build 50 in the other entry
    // decides nothing.
    ASSERT_TRUE(checker->storeData);
    EXPECT_FALSE(checker->storeData->playStoreData);
    EXPECT_FALSE(menu->ActiveSelf());
}

TEST_F(VersionCheckerTest, TheUpdateScreenShowsTheDescriptionInCapitals) {
    checker->DataRetrieveSuccess(Record("3", "1.0"));
    EXPECT_EQ(description->GetText(), "A NEW RELEASE: LIGHTS & SHADOWS");
    checker->DataRetrieveSuccess(Record("3", "1.0", "https://store.example.com/lantern", std::nullopt));
    EXPECT_EQ(description->GetText(), "") << "an absent description shows empty";
    // The second check raises the event again although the menu is already showing.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].storeURL, "https://store.example.com/lantern");
    EXPECT_FALSE(offered[1].description.has_value());
}

TEST_F(VersionCheckerTest, RepeatedChecksLeaveOneClickAction) {
    checker->DataRetrieveSuccess(Record("3", "1.0", "https://store.example.com/old"));
    checker->DataRetrieveSuccess(Record("3", "1.0", "https://store.example.com/new"));
    checker->DataRetrieveSuccess(Record("3", "1.0", "https://store.example.com/new"));
    // Each check replaces the click action. If the actions piled up, one press would open three
    // addresses, the old one among them.
    EXPECT_EQ(button->OnClick()->ListenerCount(), 1u);
    button->Press();
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://store.example.com/new"});
}

TEST_F(VersionCheckerTest, OnlyAllowedStoreSchemesAreOpened) {
    struct Case {
        const char* url;
        std::vector<std::string> schemes;
        bool opened;
    };
    // A scheme must be on the list, compared without regard to case, but being listed is not
    // enough: http also needs a local host, and market is refused even when listed.
    const Case cases[] = {
        {"https://store.example.com/lantern", {"https"}, true},
        {"HTTPS://store.example.com/lantern", {"https"}, true},
        {"http://127.0.0.1:8080/store", {"https"}, false},
        {"http://127.0.0.1:8080/store", {"https", "http"}, true},
        {"http://store.example.com/lantern", {"https", "http"}, false},  // plain http only to this machine
        {"market://details?id=lantern", {"https", "market"}, false},     // the platform opens web addresses only
        {"javascript:alert(1)", {"https"}, false},
        {"", {"https"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Resetting the world leaves menu, button and checker dangling until MakeScene sets them
        // again.
        world.reset();
        world = std::make_unique<engine::World>();
        offered.clear();
        MakeScene();
        log.Clear();
        Settings().storeSchemes = c.schemes;
        checker->DataRetrieveSuccess(Record("3", "1.0", c.url));
        // The address has no say in the offer: the menu shows even for one that is refused, and
        // the refusal comes with its single warning.
        ASSERT_TRUE(menu->ActiveSelf());
        button->Press();
        EXPECT_EQ(engine::Application::OpenedURLs().size(), c.opened ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.opened ? 0 : 1);
    }
}

TEST_F(VersionCheckerTest, PrintCurrentStoreDataWritesTheRecordIndentedInItsOrder) {
    // Members arrive out of order and with one the record does not know.
    checker->DataRetrieveSuccess(
        R"({"playStoreData": {"description": "d", "storeURL": "https://s.example.com/", "buildVersion": "1",
             "appVersion": "1.0", "gameName": "Lantern", "extra": 1},
            "appStoreData": {"gameName": "L"}})");
    log.Clear();
    checker->PrintCurrentStoreData();
    // The record's own member order replaces the arrival order, extra is dropped, and members that
    // never came, such as appVersion in appStoreData, are left out instead of written as null.
    const std::string expected = R"({
    "appStoreData": {
        "gameName": "L"
    },
    "playStoreData": {
        "gameName": "Lantern",
        "appVersion": "1.0",
        "buildVersion": "1",
        "storeURL": "https://s.example.com/",
        "description": "d"
    }
})";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, expected);
    EXPECT_EQ(checker->storeData->ToJson(false),
              R"({"appStoreData":{"gameName":"L"},"playStoreData":{"gameName":"Lantern","appVersion":"1.0",)"
              R"("buildVersion":"1","storeURL":"https://s.example.com/","description":"d"}})");
    // Reading the indented text back must give an equal record, so writing loses no member the
    // record knows.
    EXPECT_EQ(VersionChecker::StoreData::FromJson(checker->storeData->ToJson(true)), checker->storeData);
}

}  // namespace
