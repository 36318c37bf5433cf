/*
 * Checks how the "online" part of a configuration becomes settings, from JSON text written in the
 * tests and from the config that ships with the game. OnlineSettings::Apply fills an object that
 * starts with the defaults and returns one line of text for each member it refuses. A refused
 * member keeps its default, so a bad config still leaves usable settings. The last test also opens
 * the shipped content, which fills the shared current settings.
 */
#include "OnlineFixture.h"

#include "engine/scene/AssetCatalogue.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Json;

TEST(OnlineSettingsTest, MalformedMembersKeepTheirDefaults) {
    struct Case {
        const char* name;
        const char* config;
        const char* fault;  // a piece of the one fault line, or none
    };
    // One bad scheme refuses the whole list, good "https" included. Plain http is refused here for
    // a remote host, while the next test shows it accepted for a loopback address.
    const Case cases[] = {
        {"no online object", R"({"version": "1.0.0"})", nullptr},
        {"online not an object", R"({"online": []})", "online must be an object"},
        {"schemes not a list", R"({"online": {"storeSchemes": "https"}})", "storeSchemes"},
        {"a scheme that is no name", R"({"online": {"storeSchemes": ["https", "ht tp"]}})", "storeSchemes"},
        {"watcher over plain http elsewhere", R"({"online": {"watcherUrl": "http://example.com/"}})", "watcherUrl"},
        {"watcher not an address", R"({"online": {"watcherUrl": 5}})", "watcherUrl"},
        {"time-out of 0", R"({"online": {"watcherTimeoutSeconds": 0}})", "watcherTimeoutSeconds"},
        {"time-out as text", R"({"online": {"watcherTimeoutSeconds": "10"}})", "watcherTimeoutSeconds"},
        {"debug address not web", R"({"online": {"debugRequestUrl": "file:///etc/passwd"}})", "debugRequestUrl"},
    };
    // Compared against a fresh object, so the test holds whatever the defaults are.
    const OnlineSettings defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineSettings s;
        auto faults = OnlineSettings::Apply(Json::parse(c.config), s);
        // A config without "online" is no fault. Each other case must give exactly one, so a
        // single bad member is not reported twice.
        ASSERT_EQ(faults.size(), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        EXPECT_EQ(s.storeSchemes, defaults.storeSchemes);
        EXPECT_EQ(s.watcherUrl, defaults.watcherUrl);
        EXPECT_EQ(s.watcherTimeoutSeconds, defaults.watcherTimeoutSeconds);
        EXPECT_EQ(s.debugRequestUrl, defaults.debugRequestUrl);
    }
}

TEST(OnlineSettingsTest, ReadsEveryMember) {
    OnlineSettings s;
    auto faults = OnlineSettings::Apply(Json::parse(R"({"online": {"storeSchemes": ["HTTPS", "http"],
        "watcherUrl": "http://127.0.0.1:9000/", "watcherTimeoutSeconds": 2.5,
        "debugRequestUrl": "http://localhost:9000/store"}})"),
                                        s);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(s.storeSchemes, (std::vector<std::string>{"https", "http"}));
    EXPECT_EQ(s.watcherUrl, "http://127.0.0.1:9000/");
    EXPECT_EQ(s.watcherTimeoutSeconds, 2.5);
    EXPECT_EQ(s.debugRequestUrl, "http://localhost:9000/store");
}

class ShippedOnlineSettingsTest : public testing_support::GameTest {};

TEST_F(ShippedOnlineSettingsTest, TheBundledConfigReadsCleanly) {
    std::ifstream in(std::string(LANTERN_CONTENT_DIR) + "/config.json");
    const Json config = Json::parse(in);
    // Needed because a config without "online" also gives no faults, and the check below would
    // then pass without reading anything.
    ASSERT_TRUE(config.contains("online"));
    OnlineSettings read;
    EXPECT_TRUE(OnlineSettings::Apply(config, read).empty());

    // Opening the content reads the same config by the game's own route, which puts the result in
    // Current() and reports faults to the log.
    world->Assets().Open(LANTERN_CONTENT_DIR);
    const OnlineSettings& s = OnlineSettings::Current();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(s.watcherTimeoutSeconds, 10.0);
    EXPECT_EQ(s.storeSchemes, std::vector<std::string>{"https"});
}

}  // namespace
