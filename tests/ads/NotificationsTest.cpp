/*
 * Checks local notifications from the component that sends them down to the file that keeps them
 * across restarts. The fixture builds a world on a private data directory with a fixed wall clock,
 * and StartWorld replaces that world while leaving the directory alone, which is how a restart is
 * played out. Tests then send or schedule, step frames to move the clock, and read the pending and
 * delivered lists. Because pending entries outlive a world, tests that loop over cases cancel them
 * or wipe the directory in between. A second fixture adds the registry that groups notifications
 * by type, and a last one reads the settings bundled with the game.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "game/ads/GameNotification.h"
#include "game/ads/GameNotifications.h"
#include "game/ads/MobileNotifications.h"
#include "game/ads/NotificationSender.h"
#include "game/ads/NotificationsConfig.h"
#include "game/ads/NotificationsInitializer.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::LocalNotifications;
using Extensions::Notifications::GameNotification;
using Extensions::Notifications::NotificationsConfig;

constexpr std::int64_t kBase = 1'800'000'000'000;  // a fixed wall clock for every test

class NotificationsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dataDir = std::filesystem::temp_directory_path() /
                  ("lantern-notify-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(dataDir);
        StartWorld(kBase);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // A new world, as at a start of the game, whose wall clock reads `base`.
    void StartWorld(std::int64_t base, bool withConfig = true) {
        // The old world is released before the new one is built. A plain assignment from
        // make_unique would construct the new world while the old one still existed.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Application::SetDataPath(dataDir.string());
        LocalNotifications::SetWallClockBase(base);
        // Tests that need other settings, or none, pass false, then call AddConfig themselves if
        // they want any.
        if (withConfig) AddConfig(true, "small_default", "large_default");
    }
    void AddConfig(bool debug, std::string small, std::string large) {
        auto config = std::make_shared<NotificationsConfig>();
        config->debug = debug;
        config->iconAndroidSmall = std::move(small);
        config->iconAndroidLarge = std::move(large);
        // Registered under the path constant that the notification code loads from, so no content
        // has to be opened.
        world->Assets().Add(NotificationsConfig::PATH_FOR_RESOURCES_LOAD, config);
    }
    GameNotification* Make(const std::string& name = "Notification") {
        return world->CreateGameObject(name)->AddComponent<GameNotification>();
    }
    // Matches a part of the message at any log level, unlike log.Count, which is given a level.
    int LogCount(const std::string& part) {
        int n = 0;
        for (const auto& e : log.Entries())
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> DeliveredTexts() {
        std::vector<std::string> texts;
        for (const auto& n : LocalNotifications::Delivered()) texts.push_back(n.text);
        return texts;
    }

    std::filesystem::path dataDir;
};

TEST_F(NotificationsTest, DefaultsSendTheDemoNotificationAQuarterSecondLater) {
    // Nothing is set on the component, so the values below are its own defaults; only the icons
    // come from the settings.
    GameNotification* n = Make();
    n->Send();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "My Title");
    EXPECT_EQ(pending[0].text, "Some description text, bla-bla-bla! This is demo text.");
    EXPECT_EQ(pending[0].channel, "default_channel");
    EXPECT_EQ(pending[0].group, "default_channel");
    EXPECT_TRUE(pending[0].groupSummary);
    EXPECT_TRUE(pending[0].autoCancel);
    // Send adds 250 ms to the wall clock, which has not moved since StartWorld.
    EXPECT_EQ(pending[0].fireTimeMs, kBase + 250);
    auto channels = LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].importance, 4);
    EXPECT_EQ(LogCount("Sent notification: My Title, text1: Some description text"), 1);

    // The default step is 1/60 s. After 14 frames 233 ms have passed, and after 16 it is 267 ms,
    // so neither check sits on the 250 ms mark, where rounding could decide it.
    Frames(14);  // 233 ms
    EXPECT_TRUE(LocalNotifications::Delivered().empty());
    Frames(2);
    EXPECT_EQ(LocalNotifications::Delivered().size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

// A placeholder without a matching argument stays in the text: "only {0} and {1}" with one
// argument gives "only one and {1}". The same holds for a name in braces, an unclosed brace and an
// index too large for a 32-bit integer. Doubled braces yield single ones, and the digit between
// them is not read as an item.
TEST_F(NotificationsTest, FormatFillsNumberedPlaceholdersAndLeavesTheRest) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"{0}", {"1234"}, "1234"},
        {"Beat {0} in {1}", {"17", "00:01"}, "Beat 17 in 00:01"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"only {0} and {1}", {"one"}, "only one and {1}"},
        {"no args {0}", {}, "no args {0}"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{name} {", {"x"}, "{name} {"},
        {"{99999999999}", {"x"}, "{99999999999}"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GameNotification::Format(c.format, c.args), c.expected) << c.format;
}

// Format works in two steps, number format first and alignment second: "{0,6:D3}" with "7" becomes
// "007" and is then padded on the left to "   007". The optional third parameter receives a
// description of the first bad item and stays empty when there is none.
TEST_F(NotificationsTest, FormatTakesAlignmentAndNumericFormatsAndNamesTheFirstBadItem) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
        const char* fault;  // a part of the fault reported; "" when every item is good
    };
    // Halves round away from zero, so 0.25 at one decimal gives 0.3 and 2.5 at none gives 3. A
    // value that rounds to zero drops its minus sign, as -0.001 does at two decimals. An argument
    // that does not suit a valid format is not reported as a fault, while an unknown format or a
    // missing argument is. In the last row both items are bad, and the one named is the first in
    // the text, not the one with the lowest index.
    const Case cases[] = {
        // Alignment: right when positive, left when negative, never cut; characters, not bytes.
        {"[{0,4}]", {"7"}, "[   7]", ""},
        {"[{0,-4}]", {"7"}, "[7   ]", ""},
        {"[{0,2}]", {"12345"}, "[12345]", ""},
        {"[{0 , -3 }]", {"ab"}, "[ab ]", ""},
        {"[{0,3}]", {"\xc3\xa9"}, "[  \xc3\xa9]", ""},
        // Standard numeric formats on an argument that reads as a number.
        {"{0:D3}", {"7"}, "007", ""},
        {"{0:d5}", {"-42"}, "-00042", ""},
        {"{0:D}", {"+15"}, "15", ""},
        {"{0:D3}", {"1234"}, "1234", ""},
        {"{0,6:D3}", {"7"}, "   007", ""},
        {"{0,-6:D3}|", {"7"}, "007   |", ""},
        {"{0:F}", {"3.14159"}, "3.14", ""},
        {"{0:F1}", {"0.25"}, "0.3", ""},
        {"{0:F1}", {"-0.25"}, "-0.3", ""},
        {"{0:F0}", {"2.5"}, "3", ""},
        {"{0:F2}", {"-0.001"}, "0.00", ""},
        {"{0:F3}", {"12"}, "12.000", ""},
        {"{0:F1}", {"9.96"}, "10.0", ""},
        {"{0:N}", {"1234567.891"}, "1,234,567.89", ""},
        {"{0:N0}", {"-999999.5"}, "-1,000,000", ""},
        {"{0:N1}", {"12"}, "12.0", ""},
        {"{0:P}", {"0.125"}, "12.50 %", ""},
        {"{0:P0}", {"1"}, "100 %", ""},
        {"{0:E}", {"12345.678"}, "1.234568E+004", ""},
        {"{0:e2}", {"-0.00012"}, "-1.20e-004", ""},
        {"{0:E1}", {"0"}, "0.0E+000", ""},
        {"{0:X}", {"255"}, "FF", ""},
        {"{0:x4}", {"255"}, "00ff", ""},
        {"{0:X}", {"-1"}, "FFFFFFFFFFFFFFFF", ""},
        {"{0:G}", {"1500"}, "1500", ""},
        {"{0:G}", {"2.50"}, "2.5", ""},
        {"{0:G2}", {"12345"}, "1.2E+04", ""},
        {"{0:G3}", {"0.000012345"}, "1.23E-05", ""},
        {"{0:G4}", {"3.14159"}, "3.142", ""},
        {"{0:C}", {"-1234.5"}, "-\xc2\xa4\x31,234.50", ""},  // "\x31" is the 1, kept apart from the sign's bytes
        {"{0:R}", {"1e3"}, "1000", ""},
        // A format the argument cannot take leaves the argument as it is.
        {"{0:D3}", {"Bob"}, "Bob", ""},
        {"{0:D3}", {"1.5"}, "1.5", ""},
        {"{0:X}", {"99999999999999999999"}, "99999999999999999999", ""},
        {"{0:F2}", {"1e999999"}, "1e999999", ""},
        {"{0:}", {"7"}, "7", ""},
        // Escaped braces.
        {"{{{0}}}", {"7"}, "{7}", ""},
        {"}}{{", {}, "}{", ""},
        // Bad items stay as written, and the first one is named.
        {"{0:Q}", {"7"}, "{0:Q}", "{0:Q}"},
        {"{0:00.0}", {"7"}, "{0:00.0}", "{0:00.0}"},
        {"{0:D100}", {"7"}, "{0:D100}", "{0:D100}"},
        {"{0,}", {"7"}, "{0,}", "{0,}"},
        {"{0,x}", {"7"}, "{0,x}", "{0,x}"},
        {"{0,100000}", {"7"}, "{0,100000}", "{0,100000}"},
        {"{ 0}", {"7"}, "{ 0}", "{ 0}"},
        {"{-1}", {"7"}, "{-1}", "{-1}"},
        {"{0:D{1}}", {"7", "3"}, "{0:D{1}}", "{0:D{1}"},
        {"a } b {0}", {"7"}, "a } b 7", "}"},
        {"{0} and {2}", {"a", "b"}, "a and {2}", "{2}"},
        {"open {0", {"7"}, "open {0", "{0"},
        {"{1} {0,bad}", {"x"}, "{1} {0,bad}", "{1}"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_EQ(GameNotification::Format(c.format, c.args, &fault), c.expected) << c.format;
        // An empty expected part marks a row of good items. It needs its own branch, because
        // find("") matches any string and would let a reported fault pass.
        if (*c.fault) {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.format << ": " << fault;
        } else {
            EXPECT_EQ(fault, "") << c.format;
        }
    }
}

TEST_F(NotificationsTest, SendDeliversAlignedNumbersAndWarnsOnceOfABadItem) {
    GameNotification* n = Make();
    n->title = "Best";
    n->text = "New best: {0,5:D3} m";
    // D3 turns 42 into "042" and the width of 5 adds two spaces, which follow the one already in
    // the text. The text is changed right afterwards, and the first pending entry must keep what
    // it was sent with.
    n->Send({"42"});
    n->text = "New best: {0:Q} m";
    n->Send({"42"});
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "New best:   042 m");
    EXPECT_EQ(pending[1].text, "New best: {0:Q} m") << "a bad item reaches the player as written";
    // The first count ties the warning to the bad item; the second shows that the good send added
    // none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "{0:Q}"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Only Send takes arguments and fills them in. Schedule passes the text on as written and uses the
// component's own delay, 5 s by default, in place of Send's 250 ms.
TEST_F(NotificationsTest, SendFormatsButScheduleKeepsThePlaceholder) {
    GameNotification* n = Make();
    n->text = "Score {0}";
    n->Send({"99"});
    n->Schedule();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "Score 99");
    EXPECT_EQ(pending[1].text, "Score {0}");
    EXPECT_EQ(pending[1].fireTimeMs, kBase + 5000);
}

TEST_F(NotificationsTest, ScheduleDeliversAfterItsOwnDelay) {
    struct Case {
        float offsetSeconds;
        int framesBefore;  // frames of 1/60 s that pass with it still pending
    };
    // At 1/60 s a frame, 1 s is reached on the 60th frame, so 59 may pass with the entry still
    // pending; 5 s is reached on the 300th. A zero or negative delay is due at once but is still
    // delivered by the next frame, not inside Schedule.
    const Case cases[] = {{0.0f, 0}, {1.0f, 59}, {5.0f, 299}, {-3.0f, 0}};
    for (const auto& c : cases) {
        StartWorld(kBase);
        GameNotification* n = Make();
        n->offsetSeconds = c.offsetSeconds;
        n->Schedule();
        Frames(c.framesBefore);
        EXPECT_TRUE(LocalNotifications::Delivered().empty()) << c.offsetSeconds;
        Frames(1);
        EXPECT_EQ(LocalNotifications::Delivered().size(), 1u) << c.offsetSeconds;
        LocalNotifications::CancelAllScheduled();
        // Delivered entries are kept in the file too. Left there, they would be read by the next
        // case's world and break its check for an empty list.
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(NotificationsTest, EmptyIconsTakeTheSettingsIcons) {
    struct Case {
        const char* ownSmall;
        const char* settingsSmall;
        const char* expectedSmall;
        const char* ownLarge;
        const char* expectedLarge;
    };
    // An icon set on the component wins, and an empty one falls back to the settings. In the last
    // row the small icon is empty in both places and stays empty, while the large one still falls
    // back: the two are resolved separately.
    const Case cases[] = {
        {"own_small", "small_default", "own_small", "own_large", "own_large"},
        {"", "small_default", "small_default", "", "large_default"},
        {"", "", "", "", "large_default"},
    };
    for (const auto& c : cases) {
        StartWorld(kBase, false);
        AddConfig(true, c.settingsSmall, "large_default");
        GameNotification* n = Make();
        n->smallIcon = c.ownSmall;
        n->largeIcon = c.ownLarge;
        n->Send();
        auto pending = LocalNotifications::Pending();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].smallIcon, c.expectedSmall);
        EXPECT_EQ(pending[0].largeIcon, c.expectedLarge);
        // Pending entries would be read back by the next case's world, and its size check would
        // then find two.
        LocalNotifications::CancelAllScheduled();
    }
}

// Both components use the same channel id, so the second name neither renames the channel nor adds
// another. Its notification is still sent.
TEST_F(NotificationsTest, TheFirstChannelNameOfTheRunIsTheOneRegistered) {
    GameNotification* a = Make("A");
    GameNotification* b = Make("B");
    a->channelName = "Rewards";
    b->channelName = "Something Else";
    a->Send();
    b->Send();
    auto channels = LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Rewards");
    EXPECT_EQ(LocalNotifications::Pending().size(), 2u);
}

TEST_F(NotificationsTest, DebugOffKeepsOnlyTheSentLine) {
    for (bool debug : {true, false}) {
        StartWorld(kBase, false);
        AddConfig(debug, "", "");
        // Clears the lines of the previous pass, since the log outlives the world that StartWorld
        // replaces.
        log.Clear();
        GameNotification* n = Make();
        n->Send();
        Extensions::Notifications::MobileNotifications::CancelAllScheduled();
        Extensions::Notifications::MobileNotifications::ClearBadgeCounter_iOS();
        // This line is expected with debug on and off; the MobileNotifications lines that follow
        // depend on the setting.
        EXPECT_EQ(LogCount("Sent notification: My Title"), 1) << debug;
        EXPECT_EQ(LogCount("MobileNotifications.Schedule: channel=default_channel, title=My Title, fireTime="),
                  debug ? 1 : 0);
        EXPECT_EQ(LogCount("MobileNotifications.CancelAllScheduled"), debug ? 1 : 0);
        EXPECT_EQ(LogCount("MobileNotifications.ClearBadgeCounter_iOS"), debug ? 1 : 0);
    }
}

TEST_F(NotificationsTest, MissingSettingsAreAnErrorAndNothingIsSent) {
    StartWorld(kBase, false);
    GameNotification* n = Make();
    // Without settings both calls log an error and return without throwing, so a game lacking them
    // goes on without notifications.
    EXPECT_NO_THROW(n->Send({"1"}));
    EXPECT_NO_THROW(n->Schedule());
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    // One line for Send and one for Schedule: the failed lookup is made again, not remembered.
    EXPECT_EQ(LogCount("Notification config was not found"), 2);
    EXPECT_EQ(LogCount("Sent notification"), 0);
    // Nothing was cached: once the settings are there, the next use finds them.
    AddConfig(true, "", "");
    n->Send();
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(NotificationsTest, ScheduledNotificationsSurviveARestartAndAreDeliveredWhenDue) {
    GameNotification* n = Make();
    n->offsetSeconds = 60;
    n->Schedule();
    // The entry already scheduled keeps its 60 s, since its fire time was worked out when Schedule
    // was called.
    n->offsetSeconds = 3600;
    n->Schedule();
    EXPECT_TRUE(std::filesystem::exists(dataDir / LocalNotifications::kFileName));
    // No temporary file may remain beside the real one once a save is done.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "notifications.json.tmp"));

    // Two minutes later the game starts again: the first is delivered at start-up.
    StartWorld(kBase + 120'000);
    LocalNotifications::Open();
    ASSERT_EQ(LocalNotifications::Delivered().size(), 1u);
    // A late delivery keeps the time it was due, 60 s after the base, and not the 120 s at which
    // the game started again.
    EXPECT_EQ(LocalNotifications::Delivered()[0].fireTimeMs, kBase + 60'000);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].fireTimeMs, kBase + 3'600'000);
    // The registered channel is stored with the notifications and comes back without a new send.
    EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

// JSON text must be valid UTF-8, so ill-formed bytes are replaced when the text is stored. The
// lone \xff becomes one U+FFFD. In \xe0\x80 the second byte cannot follow the first, so each is
// replaced and two appear. Valid characters, quotes and the line break come back unchanged.
TEST_F(NotificationsTest, IllFormedTextStillReadsBackAfterARestart) {
    GameNotification* n = Make();
    n->title = std::string("Bad \xff byte \"quoted\"\n");
    n->text = "caf\xc3\xa9 \xe0\x80 end";
    n->offsetSeconds = 60;
    n->Schedule();
    // One second on, the entry due at 60 s is still pending. Open is not called here: asking for
    // the pending list is enough to read the file.
    StartWorld(kBase + 1000);
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "Bad \xef\xbf\xbd byte \"quoted\"\n");
    EXPECT_EQ(pending[0].text, "caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd end");
}

TEST_F(NotificationsTest, AnUnreadableFileIsMovedAsideNotLost) {
    // In turn: not JSON at all, JSON of the wrong kind, another version number, missing lists, and
    // a pending entry of the wrong shape. The whole file is refused in each case, even when only
    // one entry is bad.
    const char* contents[] = {"not json", "[]", R"({"version": 2})", R"({"version": 1, "nextId": 1})",
                              R"({"version": 1, "nextId": 1, "channels": [], "pending": [{"id": "x"}], "delivered": []})"};
    for (const char* text : contents) {
        // A fresh directory for each text, so that the file moved aside gets the number 1 again.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the new world looks for it.
        std::ofstream(dataDir / LocalNotifications::kFileName) << text;
        StartWorld(kBase);
        log.Clear();
        EXPECT_NO_THROW(LocalNotifications::Open());
        EXPECT_TRUE(LocalNotifications::Pending().empty()) << text;
        EXPECT_TRUE(std::filesystem::exists(dataDir / "notifications.json.broken-1")) << text;
        EXPECT_EQ(LogCount("moved aside as notifications.json.broken-1"), 1) << text;
        // The store must stay usable after the bad file is out of the way.
        Make()->Send();
        EXPECT_EQ(LocalNotifications::Pending().size(), 1u) << text;
    }
}

TEST_F(NotificationsTest, PendingNotificationsAreBounded) {
    GameNotification* n = Make();
    // One more than the limit. The entry dropped is the oldest, N0, so the list runs from N1 to
    // N256 and the newest is kept.
    for (std::size_t i = 0; i < LocalNotifications::kMaxPending + 1; ++i) {
        n->title = "N" + std::to_string(i);
        n->Schedule();
    }
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), LocalNotifications::kMaxPending);
    EXPECT_EQ(pending.front().title, "N1");
    EXPECT_EQ(pending.back().title, "N256");
}

class NotificationRegistryTest : public NotificationsTest {
protected:
    void SetUp() override {
        NotificationsTest::SetUp();
        // The registry belongs to the world built by the base SetUp. A test here that called
        // StartWorld would have to create it again, as the pointer would be left dangling.
        registry = world->CreateGameObject("Notifications")->AddComponent<GameNotifications>();
    }
    // Takes the list by reference, so the same helper fills the registry's ordinary list and its
    // focus-out list. The title also names the game object.
    void Add(std::vector<GameNotifications::Notification>& list, GameNotifications::NotificationType type,
             const std::string& title, const std::string& text, float offset = 5.0f) {
        GameNotification* n = Make(title);
        n->title = title;
        n->text = text;
        n->offsetSeconds = offset;
        // The entry refers to a component that lives on its own game object in the world; the list
        // does not own it.
        list.push_back({type, engine::Ref<GameNotification>(n)});
    }
    GameNotifications* registry = nullptr;
};

TEST_F(NotificationRegistryTest, TriggerSendsEveryEntryOfTheTypeInListOrder) {
    using T = GameNotifications::NotificationType;
    // An entry of another type sits between the two matching ones, so the test shows both the
    // filter and the order. A type with no entry sends nothing.
    Add(registry->notifications, T::NewHighScore, "First", "New best: {0}");
    Add(registry->notifications, T::Recall, "Recall", "Come back");
    Add(registry->notifications, T::NewHighScore, "Second", "Again {0}");
    struct Case {
        T type;
        std::vector<std::string> titles;
    };
    const Case cases[] = {{T::NewHighScore, {"First", "Second"}},
                          {T::CheckOutCustomizations, {}},
                          {T::Recall, {"Recall"}}};
    for (const auto& c : cases) {
        // Each trigger starts from an empty pending list, so the titles read back are those of
        // this case alone.
        LocalNotifications::CancelAllScheduled();
        registry->TriggerNotification(c.type, {"42"});
        std::vector<std::string> titles;
        for (const auto& p : LocalNotifications::Pending()) titles.push_back(p.title);
        EXPECT_EQ(titles, c.titles) << engine::EnumName(c.type);
    }
    LocalNotifications::CancelAllScheduled();
    registry->TriggerNotification(T::NewHighScore, {"42"});
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    // The same arguments go to each matching entry, and each one formats them into its own text.
    EXPECT_EQ(pending[0].text, "New best: 42");
    EXPECT_EQ(pending[1].text, "Again 42");
}

TEST_F(NotificationRegistryTest, SenderPassesTheNumberAsTheOnlyArgument) {
    Add(registry->notifications, GameNotifications::NotificationType::NewHighScore, "Best", "{0}");
    auto* sender = world->CreateGameObject("Sender")->AddComponent<NotificationSender>();
    sender->notificationType = GameNotifications::NotificationType::NewHighScore;
    // The number turns into the text "1234", with no grouping, and fills the bare "{0}".
    sender->SendNotification(1234);
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].text, "1234");
}

TEST_F(NotificationRegistryTest, ASenderWithoutARegistryIsAnErrorLine) {
    // The immediate form is needed: a deferred destroy would leave the registry there to be found
    // by the call below, as no frame is stepped in between.
    world->DestroyImmediate(registry->gameObject());
    auto* sender = world->CreateGameObject("Sender")->AddComponent<NotificationSender>();
    sender->SendNotification(7);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(LogCount("No GameNotifications in the loaded scenes"), 1);
}

// The registry's focus-out entries go through Schedule, not Send: each keeps its own delay, and
// the placeholder stays in the text, as there is no argument to fill it.
TEST_F(NotificationRegistryTest, LosingFocusCancelsEverythingAndSchedulesTheFocusOutSet) {
    using T = GameNotifications::NotificationType;
    Add(registry->notifications, T::NextLevelReady, "Next", "Ready");
    Add(registry->notificationsOnFocusOut, T::Recall, "Miss you", "Come back {0}");
    Add(registry->notificationsOnFocusOut, T::NewHighScore, "Later", "Later", 60.0f);

    registry->TriggerNotification(T::NextLevelReady);  // pending for 250 ms
    // One frame is about 17 ms, so the 250 ms notification is still pending when the focus goes
    // and has to be cancelled.
    Frames(1);
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(false);  // a second loss replaces the set, never doubles it
    std::vector<std::string> titles;
    for (const auto& p : LocalNotifications::Pending()) titles.push_back(p.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Miss you", "Later"}));
    EXPECT_EQ(LocalNotifications::Pending()[0].text, "Come back {0}");

    // Back in front before they are due: they stay, and come at 5 s.
    world->SetApplicationFocus(true);
    // 301 frames come to just over 5 s, enough for the first entry but not for the one at 60 s.
    // The single delivered text also shows that the cancelled "Ready" never arrived.
    Frames(60 * 5 + 1);
    EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"Come back {0}"}));
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

}  // namespace

namespace {

// Built on the plain game fixture, since NotificationsTest would add settings by hand and hide
// what the bundled content holds.
class ShippedNotificationSettingsTest : public testing_support::GameTest {};

TEST_F(ShippedNotificationSettingsTest, TheBundledContentShipsTheSettings) {
    world->Assets().Open(LANTERN_CONTENT_DIR);
    auto config = Extensions::Notifications::NotificationsInitializer::Config();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Name(), "Notifications Settings");
    EXPECT_FALSE(config->iconAndroidSmall.empty());
    EXPECT_FALSE(config->iconAndroidLarge.empty());
    // An empty log means that the settings were found and read without a warning or an error.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Load returns null and puts the reason in its last parameter. It is strict about types, so a 1 is
// not taken for true, and an unknown member is refused rather than skipped, which makes a misspelt
// name show up.
TEST_F(ShippedNotificationSettingsTest, BadSettingsAreRefusedWithTheReason) {
    using Extensions::Notifications::NotificationsConfig;
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {{R"([])", "expected"},
                          {R"({"debug": 1})", "\"debug\" must be true or false"},
                          {R"({"iconAndroidSmall": 3})", "\"iconAndroidSmall\" must be a text"},
                          {R"({"colour": "red"})", "unknown member \"colour\""}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(NotificationsConfig::Load("x", engine::Json::parse(c.json), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A fresh string, as the one in the loop is gone. Members may be left out: with only "debug"
    // given, loading succeeds and the small icon is empty.
    std::string error;
    auto ok = std::dynamic_pointer_cast<NotificationsConfig>(
        NotificationsConfig::Load("x", engine::Json::parse(R"({"debug": false})"), error));
    // Fails both when loading returned null and when the asset is of another type, because the
    // cast gives null for either.
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->debug);
    EXPECT_EQ(ok->iconAndroidSmall, "");
}

}  // namespace
