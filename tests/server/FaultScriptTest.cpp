/*
 * Tests fault scripts on their own, with no server running. A script is parsed from JSON or a
 * file, or made by Offline(), and then asked through Decide what to do with each method and path.
 * Parsing refuses anything malformed with a message that names the trouble. Decide keeps counts
 * between calls, so the order of the requests is part of what is tested.
 */
#include "server/FaultScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using server::FaultAction;
using server::FaultScript;

TEST(FaultScriptTest, RejectsScriptsThatAreNotAsDocumented) {
    // Each text has one thing wrong and is paired with a fragment of the message it must give.
    // Rules are numbered from 0 in messages. Misspelt members such as "dorp" are refused even
    // beside a valid action, so a typing slip cannot quietly change what a script does.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "must be an object"},
        {R"({"ofline": true})", "unknown member \"ofline\""},
        {R"({"offline": "yes"})", "\"offline\" must be true or false"},
        {R"({"rules": {}})", "\"rules\" must be an array"},
        {R"({"rules": [1]})", "rule 0: must be an object"},
        {R"({"rules": [{"path": "/", "status": 200}]})", "\"status\" must lie in 400 to 599"},
        {R"({"rules": [{"path": "/", "status": 503.5}]})", "\"status\" must be a whole number"},
        {R"({"rules": [{"path": "/", "drop": true, "hang": true}]})", "at most one of"},
        {R"({"rules": [{"path": "/"}]})", "does nothing"},
        {R"({"rules": [{"path": "v1/*", "drop": true}]})", "must start with '/' or '*'"},
        {R"({"rules": [{"method": "FETCH", "drop": true}]})", "unknown method \"FETCH\""},
        {R"({"rules": [{"drop": true, "every": 0}]})", "\"every\" must lie in"},
        {R"({"rules": [{"delayMs": -5}]})", "\"delayMs\" must lie in"},
        {R"({"rules": [{"drop": true, "dorp": true}]})", "unknown member \"dorp\""},
    };
    for (const auto& [text, message] : cases) {
        try {
            FaultScript::FromJson(nlohmann::json::parse(text));
            // Reached only when parsing did not throw, meaning that a bad script was let through.
            ADD_FAILURE() << "accepted " << text;
        } catch (const server::ServicesError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << " gave " << e.what();
        }
    }
}

TEST(FaultScriptTest, FirstRuleWhoseTurnItIsDecides) {
    auto script = FaultScript::FromJson(nlohmann::json::parse(R"({"rules": [
        {"method": "POST", "path": "/v1/leaderboards/*", "status": 503, "every": 2},
        {"method": "GET", "path": "/", "drop": true, "times": 1},
        {"path": "/v1/*", "delayMs": 40}
    ]})"));
    struct Step {
        const char* method;
        const char* path;
        FaultAction action;
        int delayMs;
    };
    // The POST rule counts only what it matches: the 2nd and 4th uploads fail,
    // the others fall through to the delay; the root drops once only.
    const Step steps[] = {
        {"POST", "/v1/leaderboards/a/scores", FaultAction::None, 40},
        {"POST", "/v1/leaderboards/a/scores", FaultAction::Error, 0},
        {"GET", "/v1/leaderboards/a/scores", FaultAction::None, 40},
        {"GET", "/", FaultAction::Drop, 0},
        {"GET", "/", FaultAction::None, 0},
        {"POST", "/v1/leaderboards/a/scores", FaultAction::None, 40},
        {"POST", "/v1/leaderboards/a/scores", FaultAction::Error, 0},
        {"PUT", "/v2/other", FaultAction::None, 0},
    };
    int i = 0;
    for (const auto& s : steps) {
        // Call this once per step: it moves the rule counters on. The leaderboard GET does not
        // match the POST rule, so the next POST is still that rule's third and the one after it
        // the fourth, which fails.
        auto d = script.Decide(s.method, s.path);
        EXPECT_EQ(d.action, s.action) << "step " << i;
        EXPECT_EQ(d.delayMs, s.delayMs) << "step " << i;
        // The status is compared just for Error, the one action here that sends a status of its
        // own.
        if (s.action == FaultAction::Error) {
            EXPECT_EQ(d.status, 503) << "step " << i;
        }
        ++i;
    }
}

TEST(FaultScriptTest, OfflineDropsEverything) {
    auto script = FaultScript::Offline();
    for (const char* path : {"/", "/store", "/v1/auth/anonymous"}) {
        auto d = script.Decide("GET", path);
        EXPECT_EQ(d.action, FaultAction::Drop) << path;
        // The flag tells a script that is offline as a whole from a single rule that drops.
        EXPECT_TRUE(d.offline);
    }
}

TEST(FaultScriptTest, ShippedFaultSetsLoad) {
    // LANTERN_CONTENT_DIR has to be defined by the build as a string, the root of the content
    // folder.
    const std::filesystem::path folder = std::filesystem::path(LANTERN_CONTENT_DIR) / "services" / "faults";
    for (const char* name : {"offline.json", "slow.json", "flaky.json"}) {
        auto script = FaultScript::FromFile(folder / name);
        // A set that parsed to nothing would load without complaint and inject no faults.
        EXPECT_FALSE(script.IsEmpty()) << name;
    }
    EXPECT_TRUE(FaultScript::FromFile(folder / "offline.json").offline);
    // A missing file has to throw; an empty script in its place would look like a server without
    // faults.
    EXPECT_THROW(FaultScript::FromFile(folder / "missing.json"), server::ServicesError);
}

}  // namespace
