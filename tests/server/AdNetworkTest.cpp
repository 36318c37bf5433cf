/*
 * Drives the ad endpoints over HTTP against a server seeded with one game and five ad units, and
 * checks how ad scripts and seeds are validated. A game must be initialised before its units load.
 * A full-screen ad goes through load, which gives an ad id, and then show, which uses that id up;
 * banners have their own load, show and hide and no id. Fault scripts laid over the seed change
 * fill, duration and outcomes until they are cleared. The helpers Post, Init and LoadAd carry the
 * steps that the tests share.
 */
#include "support/ServicesFixture.h"

#include "server/FaultScript.h"
#include "server/ServicesError.h"

#include <string>

namespace {

class AdNetworkTest : public testing_support::ServicesTest {
protected:
    // Only the "ads" member of the seed is set here, so whatever else the base options seed stays
    // in place.
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = ServicesTest::ServicesOptionsForTest();
        // Reward queues two outcomes, so a third show has to fall back to the default. Empty and
        // NoBanner exist but never fill, which keeps "no ad to give" apart from "no such unit".
        options.seed["ads"] = nlohmann::json::parse(R"({
          "games": ["game-1"],
          "units": {
            "Inter": {"type": "interstitial", "durationMs": 3000},
            "Reward": {"type": "rewarded", "durationMs": 15000, "outcomes": ["skipped", "unknown"]},
            "Empty": {"type": "rewarded", "fill": false},
            "Banner": {"type": "banner"},
            "NoBanner": {"type": "banner", "fill": false}}})");
        return options;
    }
    Answer Post(const std::string& path, const nlohmann::json& body) { return Send("POST", path, body.dump()); }
    // ASSERT_EQ returns from Init alone: after a failure here the calling test is marked failed
    // but still runs on.
    void Init() { ASSERT_EQ(Post("/v1/ads/initialize", {{"gameId", "game-1"}, {"testMode", true}}).status, 200); }
    // Does not check the load itself: a reply object without an adId gives "", and the caller
    // judges by the show that follows.
    std::string LoadAd(const std::string& unit) {
        auto a = Post("/v1/ads/load", {{"gameId", "game-1"}, {"unitId", unit}});
        return a.body.value("adId", "");
    }
};

TEST_F(AdNetworkTest, InitialisationChecksTheGame) {
    struct Case {
        nlohmann::json body;
        int status;
        const char* kind;
    };
    // testMode may be left out but must be a boolean when present. A well-formed id that is not
    // seeded gives invalid_argument, while a malformed or absent one gives bad_request.
    const Case cases[] = {
        {{{"gameId", "game-1"}, {"testMode", true}}, 200, ""},
        {{{"gameId", "game-1"}}, 200, ""},
        {{{"gameId", "other"}, {"testMode", true}}, 400, "invalid_argument"},
        {{{"gameId", "bad id!"}}, 400, "bad_request"},
        {{{"gameId", "game-1"}, {"testMode", "yes"}}, 400, "bad_request"},
        {nlohmann::json::object(), 400, "bad_request"},
    };
    // The cases share one server, so the refusals are tested on a server where game-1 is already
    // initialised.
    for (const auto& c : cases) {
        auto a = Post("/v1/ads/initialize", c.body);
        EXPECT_EQ(a.status, c.status) << c.body.dump();
        EXPECT_EQ(ErrorKind(a), c.kind) << c.body.dump();
    }
}

TEST_F(AdNetworkTest, LoadsFillOrNot) {
    // Has to come before Init(): the unit is known and would fill, so only the missing
    // initialisation can refuse it.
    EXPECT_EQ(ErrorKind(Post("/v1/ads/load", {{"gameId", "game-1"}, {"unitId", "Inter"}})), "not_initialized");
    Init();
    struct Case {
        const char* unit;
        int status;
        bool filled;
        const char* kind;
    };
    // An unfilled load is a success with filled false, not an error. A banner unit is refused here
    // because this endpoint serves the other ad types.
    const Case cases[] = {{"Inter", 200, true, ""},
                          {"Reward", 200, true, ""},
                          {"Empty", 200, false, ""},
                          {"Nowhere", 404, false, "not_found"},
                          {"Banner", 400, false, "invalid_argument"}};
    for (const auto& c : cases) {
        auto a = Post("/v1/ads/load", {{"gameId", "game-1"}, {"unitId", c.unit}});
        EXPECT_EQ(a.status, c.status) << c.unit;
        EXPECT_EQ(ErrorKind(a), c.kind) << c.unit;
        if (c.status == 200) {
            // The fallback is the opposite of what is expected, so a reply that lacks "filled"
            // fails instead of passing by chance.
            EXPECT_EQ(a.body.value("filled", !c.filled), c.filled) << c.unit;
        }
    }
}

TEST_F(AdNetworkTest, ShowsTakeTheQueueThenTheDefaultAndEachAdShowsOnce) {
    Init();
    std::vector<std::string> outcomes;
    // Three rounds against a queue of two: the first takes "skipped", the second "unknown", and
    // the third finds the queue empty and gets "completed".
    for (int i = 0; i < 3; ++i) {
        std::string ad = LoadAd("Reward");
        auto a = Post("/v1/ads/show", {{"gameId", "game-1"}, {"unitId", "Reward"}, {"adId", ad}});
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.body.value("durationMs", 0), 15000);
        outcomes.push_back(a.body.value("outcome", ""));
        // Showing the same ad id again is refused and must not use up an outcome. If it did, round
        // one would take both entries and round two would already report "completed".
        auto again = Post("/v1/ads/show", {{"gameId", "game-1"}, {"unitId", "Reward"}, {"adId", ad}});
        EXPECT_EQ(ErrorKind(again), "not_ready");
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"skipped", "unknown", "completed"}));
}

TEST_F(AdNetworkTest, TheFaultScriptOverridesUnitsWhileInForce) {
    Init();
    services->SetFaults(server::FaultScript::FromJson(nlohmann::json::parse(
        R"({"ads": {"units": {"Inter": {"fill": false}, "Reward": {"outcomes": ["completed", "skipped"], "durationMs": 0}}}})")));
    // The seed lets Inter fill, so false can only come from the script; the fallback true makes a
    // missing member fail.
    EXPECT_EQ(Post("/v1/ads/load", {{"gameId", "game-1"}, {"unitId", "Inter"}}).body.value("filled", true), false);
    std::string ad = LoadAd("Reward");
    auto a = Post("/v1/ads/show", {{"gameId", "game-1"}, {"unitId", "Reward"}, {"adId", ad}});
    // The script's outcomes stand in for the seeded queue, whose first entry would have been
    // "skipped".
    EXPECT_EQ(a.body.value("outcome", ""), "completed");
    // Zero is a valid override and must not be read as "not set", which would give the seeded
    // 15000.
    EXPECT_EQ(a.body.value("durationMs", -1), 0);
    services->ClearFaults();
    // Clearing the script brings the seeded fill back without another initialise.
    EXPECT_EQ(Post("/v1/ads/load", {{"gameId", "game-1"}, {"unitId", "Inter"}}).body.value("filled", false), true);
}

TEST_F(AdNetworkTest, BadAdScriptsAndSeedsAreRefusedWithTheReason) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Each reason is a fragment looked for in the message. "type" is refused as unknown because a
    // script may change how a unit behaves but not what it is; seeds do take it.
    const Case scripts[] = {{R"({"ads": []})", "\"ads\" must be an object"},
                            {R"({"ads": {"unit": {}}})", "unknown member \"unit\""},
                            {R"({"ads": {"units": {"A": {"outcome": "won"}}}})", "completed, skipped or unknown"},
                            {R"({"ads": {"units": {"A": {"durationMs": -1}}}})", "durationMs"},
                            {R"({"ads": {"units": {"A": {"type": "rewarded"}}}})", "unknown member \"type\""}};
    for (const auto& c : scripts) {
        try {
            server::FaultScript::FromJson(nlohmann::json::parse(c.script));
            // Reached only when the script was accepted; an exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << c.script;
        } catch (const server::ServicesError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    const Case seeds[] = {{R"({"ads": {"units": {"A": {"type": "video"}}}})", "\"type\""},
                          {R"({"ads": {"games": [1]}})", "game ids"},
                          {R"({"ads": {"more": 1}})", "unknown member \"more\""}};
    for (const auto& c : seeds) {
        server::ServicesOptions options;
        options.seed = nlohmann::json::parse(c.script);
        // Built outside the try block: a bad seed is to be reported by Start, not by the
        // constructor.
        server::ServicesServer bad(std::move(options));
        try {
            bad.Start();
            ADD_FAILURE() << c.script;
        } catch (const server::ServicesError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(AdNetworkTest, BannersLoadShowAndHide) {
    Init();
    EXPECT_EQ(ErrorKind(Post("/v1/ads/banner/show", {{"gameId", "game-1"}, {"unitId", "Banner"}})), "not_ready");
    // For banners a missing fill is an error, unlike the full-screen load, which answers 200 with
    // filled false.
    EXPECT_EQ(ErrorKind(Post("/v1/ads/banner/load", {{"gameId", "game-1"}, {"unitId", "NoBanner"}})), "no_fill");
    EXPECT_EQ(ErrorKind(Post("/v1/ads/banner/load", {{"gameId", "game-1"}, {"unitId", "Inter"}})), "invalid_argument");
    EXPECT_EQ(Post("/v1/ads/banner/load", {{"gameId", "game-1"}, {"unitId", "Banner"}}).status, 200);
    auto shown = Post("/v1/ads/banner/show", {{"gameId", "game-1"}, {"unitId", "Banner"}, {"position", 1}});
    EXPECT_EQ(shown.body.value("shown", false), true);
    EXPECT_EQ(shown.body.value("position", -1), 1);
    // The banner is loaded by now, so the refusal is about the position and not about readiness.
    EXPECT_EQ(ErrorKind(Post("/v1/ads/banner/show", {{"gameId", "game-1"}, {"unitId", "Banner"}, {"position", 9}})),
              "bad_request");
    // Hide names no unit, only the game. It takes the banner off the screen but leaves it loaded.
    auto hidden = Post("/v1/ads/banner/hide", {{"gameId", "game-1"}});
    EXPECT_EQ(hidden.body.value("shown", true), false);
    EXPECT_EQ(hidden.body.value("loaded", false), true);
}

}  // namespace
