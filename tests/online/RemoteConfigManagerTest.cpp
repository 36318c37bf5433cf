// The remote configuration component against the services server: typed
// values with defaults, the three origins, and the fetch under faults.

#include "online/ServicesPartsFixture.h"

#include "engine/core/Log.h"
#include "game/online/RemoteConfigManager.h"

namespace {

using testing_online::ServicesPartsTest;
using RCType = RemoteConfigManager::RCType;

// Each test describes its entries as rows, fetches, and compares what the listeners wrote into
// raised with those rows. The texts stay in the order raised, so one vector comparison covers
// values, order and stray events.
class RemoteConfigManagerTest : public ServicesPartsTest {
protected:
    struct Row {
        const char* key;
        RCType type;
        const char* defaultText;  // the default, written as the value would be
        const char* expected;     // what is applied and raised, as text
        bool warns;               // the key holds another type
    };

    // Entries go into rCValues in row order, which Expected relies on, and a key may appear more
    // than once. Only the value pair of the row's type gets a default; the other five keep what
    // RCValue gave them.
    RemoteConfigManager* MakeManager(const std::vector<Row>& rows) {
        auto* m = world->CreateGameObject("RemoteConfig")->AddComponent<RemoteConfigManager>();
        for (const auto& r : rows) {
            RemoteConfigManager::RCValue v;
            v.key = r.key;
            v.valueType = r.type;
            std::string d = r.defaultText;
            switch (r.type) {
                case RCType::Int:
                    // The number conversions throw on text that does not start with a number, so a
                    // mistyped row stops the test instead of passing as 0.
                    v.intValue.defaultValue = std::stoi(d);
                    break;
                case RCType::Float:
                    v.floatValue.defaultValue = std::stof(d);
                    break;
                case RCType::Bool:
                    // Anything but exactly "true" becomes false, without an error.
                    v.boolValue.defaultValue = d == "true";
                    break;
                case RCType::String:
                    v.stringValue.defaultValue = d;
                    break;
                case RCType::Long:
                    v.longValue.defaultValue = std::stoll(d);
                    break;
                case RCType::Json:
                    v.jsonValue.defaultValue = d;
                    break;
            }
            m->rCValues.push_back(std::move(v));
        }
        // Code listeners on every entry's six events record what was raised.
        for (auto& v : m->rCValues) {
            // Each listener captures its own copy of the key, because it runs long after this loop
            // variable is gone.
            std::string key = v.key;
            v.onIntValueFetched.AddListener(m, [this, key](int x) { raised.push_back(key + "=" + std::to_string(x)); });
            v.onFloatValueFetched.AddListener(m, [this, key](float x) { raised.push_back(key + "=" + Num(x)); });
            v.onBoolValueFetched.AddListener(
                m, [this, key](bool x) { raised.push_back(key + "=" + (x ? "true" : "false")); });
            v.onStringValueFetched.AddListener(m, [this, key](std::string x) { raised.push_back(key + "=" + x); });
            v.onLongValueFetched.AddListener(
                m, [this, key](std::int64_t x) { raised.push_back(key + "=" + std::to_string(x)); });
            v.onJsonValueFetched.AddListener(m, [this, key](std::string x) { raised.push_back(key + "=" + x); });
        }
        return m;
    }
    // %g drops trailing zeros, so 1.5 gives "1.5" and 2 gives "2", as the rows spell them;
    // std::to_string would give "1.500000".
    static std::string Num(float x) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(x));
        return b;
    }
    static std::vector<std::string> Expected(const std::vector<Row>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(std::string(r.key) + "=" + r.expected);
        return out;
    }

    // The reply arrives while frames run, so the ten frames are part of the fetch. Call
    // SubToFetchData before this: a finished fetch is applied once for each subscription.
    void Fetch(RemoteConfigManager* m) {
        m->InitializeRemoteConfig();
        Frames(10);
    }

    std::vector<std::string> raised;
};

TEST_F(RemoteConfigManagerTest, EachEntryGetsItsTypedValueOrItsDefault) {
    SignInDirectly();
    // Several keys are read under more than one type. As Json, the number 50 is accepted, and so
    // is storeVersion, a string holding JSON text, but the plain text hello is not and leaves the
    // default {}. 9000000000 is above the int limit of 2147483647, so the Int entry gives its
    // default 7. A missing key also gives the default, but without a warning.
    const std::vector<Row> rows = {
        {"dailyBonusCoins", RCType::Int, "0", "50", false},
        {"ghostSpeedScale", RCType::Float, "1", "1.5", false},
        {"eventEnabled", RCType::Bool, "false", "true", false},
        {"welcomeText", RCType::String, "none", "hello", false},
        {"bigNumber", RCType::Long, "0", "9000000000", false},
        {"storeVersion", RCType::Json, "{}", R"({"playStoreData":{"buildVersion":"3"}})", false},
        {"missingFlag", RCType::Bool, "true", "true", false},
        {"dailyBonusCoins", RCType::Json, "{}", "50", false},
        // Another type than the entry's: the default, with a warning.
        {"bigNumber", RCType::Int, "7", "7", true},
        {"welcomeText", RCType::Float, "2", "2", true},
        {"dailyBonusCoins", RCType::String, "fallback", "fallback", true},
        {"eventEnabled", RCType::Long, "-1", "-1", true},
        {"welcomeText", RCType::Json, "{}", "{}", true},
    };
    RemoteConfigManager* m = MakeManager(rows);
    m->SubToFetchData();
    Fetch(m);
    EXPECT_EQ(raised, Expected(rows));
    EXPECT_EQ(m->rCValues[0].intValue.Value, 50);
    EXPECT_EQ(m->rCValues[4].longValue.Value, 9000000000LL);
    EXPECT_EQ(m->rCValues[0].stringValue.Value, "") << "the other pairs stay untouched";
    int warnings = 0;
    // A true bool adds 1, so the five mismatched rows give 5; a warning for missingFlag as well
    // would break the equality.
    for (const auto& r : rows) warnings += r.warns;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Remote value"), warnings);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "RemoteConfigManager.ApplyRemoteConfig()"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "New settings loaded this session; update values accordingly."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, R"("dailyBonusCoins":50)"));

    // What was sent: the two attribute records under their member names.
    auto journal = Journal();
    // SignInDirectly empties the journal, so the fetch is the one request left in it. The
    // assertion stops the test before journal[0] is read from an empty list.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].path, "/v1/config/fetch");
    auto body = nlohmann::json::parse(journal[0].body);
    EXPECT_EQ(body["userAttributes"], nlohmann::json({{"ghostCaptureMiniGameScore", 0}}));
    EXPECT_EQ(body["appAttributes"]["appVersion"], engine::Application::Version());
}

// The cases depend on their order: the online run leaves the cache in dataDir, the second run
// reads it, and the third deletes the folder first. The default 5 differs from the remote 50, so a
// raised 50 is remote or cached and a raised 5 is the default.
TEST_F(RemoteConfigManagerTest, OriginsRemoteThenCachedThenDefault) {
    const std::vector<Row> rows = {{"dailyBonusCoins", RCType::Int, "5", "50", false},
                                   {"missing", RCType::String, "dflt", "dflt", false}};
    struct Case {
        const char* name;
        bool freshData;  // a data folder without the cache
        bool offline;
        std::string line;  // the origin's log line
        std::vector<std::string> raised;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"online",
         false,
         false,
         "New settings loaded this session; update values accordingly.",
         {"dailyBonusCoins=50", "missing=dflt"},
         {"POST /v1/auth/anonymous", "POST /v1/config/fetch"}},
        {"offline with the cache of the earlier run",
         false,
         true,
         "No settings loaded this session; using cached values from a previous session.",
         {"dailyBonusCoins=50", "missing=dflt"},
         {"POST /v1/auth/anonymous"}},
        {"offline on a fresh data folder",
         true,
         true,
         "No settings loaded this session and no local cache file exists; using default values.",
         {"dailyBonusCoins=5", "missing=dflt"},
         {"POST /v1/auth/anonymous"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world is destroyed before the new one is built; the assignment alone would
        // create the second while the first still existed.
        world.reset();
        world = std::make_unique<engine::World>();
        if (c.freshData) std::filesystem::remove_all(dataDir);
        NewWorldSetup();
        // The server outlives the worlds, so its journal and faults are cleared or a case would
        // inherit them from the one before.
        services->ClearJournal();
        services->ClearFaults();
        if (c.offline) Faults(R"({"offline": true})");
        raised.clear();
        // SignInDirectly does not fit here: it asserts success and empties the journal, while the
        // offline cases need a sign-in that ends in failure and stays listed in Sent.
        auto init = Client().InitializeAsync();
        auto signIn = Client().SignInAnonymouslyAsync();
        StepUntil([&] { return signIn.IsDone(); });
        RemoteConfigManager* m = MakeManager(rows);
        m->SubToFetchData();
        Fetch(m);
        EXPECT_EQ(raised, c.raised);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, c.line));
        EXPECT_EQ(Sent(), c.sent);
        log.Clear();
    }
}

TEST_F(RemoteConfigManagerTest, AFailedFetchAppliesNothingAndIsReportedOnce) {
    SignInDirectly();
    const std::vector<Row> rows = {{"dailyBonusCoins", RCType::Int, "5", "50", false}};
    RemoteConfigManager* m = MakeManager(rows);
    m->SubToFetchData();
    // 12 is neither the default 5 nor the remote 50, so finding it unchanged shows that nothing
    // was applied. Unlike the offline cases above, an error status does not fall back to the
    // default.
    m->rCValues[0].intValue.Value = 12;
    for (const char* faults : {R"({"rules": [{"method": "POST", "path": "/v1/config/fetch", "status": 503}]})",
                               R"({"rules": [{"method": "POST", "path": "/v1/config/fetch", "status": 400}]})"}) {
        SCOPED_TRACE(faults);
        Faults(faults);
        log.Clear();
        Fetch(m);
        EXPECT_TRUE(raised.empty());
        EXPECT_EQ(m->rCValues[0].intValue.Value, 12);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Unhandled asynchronous error"), 1);
    }
}

TEST_F(RemoteConfigManagerTest, TwoSubscriptionsApplyEveryFetchTwiceAndGoWithTheComponent) {
    SignInDirectly();
    const std::vector<Row> rows = {{"dailyBonusCoins", RCType::Int, "5", "50", false},
                                   {"eventEnabled", RCType::Bool, "false", "true", false}};
    RemoteConfigManager* m = MakeManager(rows);
    m->SubToFetchData();
    // Each subscription runs through the whole list before the next one starts, so the expected
    // order is coins, event, coins, event, not each entry twice in a row.
    m->SubToFetchData();
    Fetch(m);
    EXPECT_EQ(raised, (std::vector<std::string>{"dailyBonusCoins=50", "eventEnabled=true", "dailyBonusCoins=50",
                                                "eventEnabled=true"}));
    world->Destroy(m->gameObject());
    // The destruction is given a frame to take effect, after which both subscriptions must be
    // gone.
    Frames(1);
    EXPECT_EQ(Client().FetchCompleted().Count(), 0u);
}

TEST_F(RemoteConfigManagerTest, AnEmptyListWritesTheLinesAndAppliesNothing) {
    SignInDirectly();
    RemoteConfigManager* m = MakeManager({});
    m->SubToFetchData();
    Fetch(m);
    EXPECT_TRUE(raised.empty());
    // This line shows that the fetch arrived and was applied, so the empty raised list is not just
    // a reply that never came.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "RemoteConfigManager.ApplyRemoteConfig()"));
}

}  // namespace
