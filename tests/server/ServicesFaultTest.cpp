/*
 * Checks faults from the outside: a script is set on the running server, requests go through a
 * real client, and the answer is compared with the journal's record. Faults may be set and cleared
 * while the server runs, either by direct calls on it or, when the admin option is on, over HTTP.
 * Admin requests are exempt from faults, which leaves a way to lift an offline script. Dropped and
 * held requests reach the client as status 0 with a transport error.
 */
#include "support/ServicesFixture.h"

#include <string>
#include <vector>

namespace {

using server::FaultScript;
using testing_support::ServicesTest;

// One script, one request and what both sides should report. The journal's status is expected to
// equal the client's, so a single field serves for both.
struct FaultCase {
    const char* label;
    const char* script;
    const char* method;
    const char* path;
    int status;           // 0: the client sees no answer
    const char* fault;    // as journaled
    int delayMs;          // as journaled
    int clientTimeoutMs;  // the client's read time-out
};

// What a client sees under each fault, and what the journal says happened.
TEST_F(ServicesTest, FaultScriptShapesWhatClientsSee) {
    // When a rule both delays and fails, the journal names the fault "error" and still gives the
    // delay; "delay" is the fault only if the request is then served as usual. The hanging case
    // alone has a short time-out of 100 ms, since waiting for it is the only way the client gets
    // free.
    const FaultCase cases[] = {
        {"delay", R"({"rules": [{"path": "/", "delayMs": 5}]})", "GET", "/", 200, "delay", 5, 5000},
        {"error status", R"({"rules": [{"path": "/v1/*", "status": 503}]})", "POST", "/v1/auth/anonymous", 503, "error",
         0, 5000},
        {"delay then error", R"({"rules": [{"path": "/v1/*", "status": 500, "delayMs": 3}]})", "POST",
         "/v1/auth/anonymous", 500, "error", 3, 5000},
        {"other method untouched", R"({"rules": [{"method": "GET", "path": "/v1/*", "status": 503}]})", "POST",
         "/v1/auth/anonymous", 200, "", 0, 5000},
        {"other path untouched", R"({"rules": [{"path": "/store", "drop": true}]})", "GET", "/", 200, "", 0, 5000},
        {"drop", R"({"rules": [{"path": "/", "drop": true}]})", "GET", "/", 0, "drop", 0, 5000},
        {"drop a post", R"({"rules": [{"path": "/v1/auth/*", "drop": true}]})", "POST", "/v1/auth/anonymous", 0,
         "drop", 0, 5000},
        {"hang past the client's time-out", R"({"rules": [{"path": "/", "hang": true}]})", "GET", "/", 0, "hang", 0,
         100},
        {"offline root", R"({"offline": true})", "GET", "/", 0, "offline", 0, 5000},
        {"offline sign-in", R"({"offline": true})", "POST", "/v1/auth/anonymous", 0, "offline", 0, 5000},
    };
    for (const auto& c : cases) {
        services->SetFaults(FaultScript::FromJson(nlohmann::json::parse(c.script)));
        // Cleared for each case, so the single entry expected below is this case's own.
        services->ClearJournal();
        // A client per case carries that case's time-out and no connection left over from a
        // dropped or held request.
        auto via = NewClient(c.clientTimeoutMs);
        auto a = Send(c.method, c.path, "", "", via.get());
        EXPECT_EQ(a.status, c.status) << c.label;
        if (c.status == 0) {
            EXPECT_NE(a.error, httplib::Error::Success) << c.label;
        } else if (c.status >= 400) {
            // The two error statuses in the table map to different kinds: 503 gives "unavailable"
            // and 500 gives "internal".
            EXPECT_EQ(ErrorKind(a), c.status == 503 ? "unavailable" : "internal") << c.label;
        }
        auto journal = services->Journal();
        // One entry even when the client saw no answer: dropped requests are journaled too, with
        // status 0.
        ASSERT_EQ(journal.size(), 1u) << c.label;
        EXPECT_EQ(journal[0].path, c.path) << c.label;
        EXPECT_EQ(journal[0].status, c.status) << c.label;
        EXPECT_EQ(journal[0].fault, c.fault) << c.label;
        EXPECT_EQ(journal[0].delayMs, c.delayMs) << c.label;
        // Releases a held request before the next case.
        services->ClearFaults();
    }
}

TEST_F(ServicesTest, DroppedRequestStoresNothingAndServingResumesWhenFaultsClear) {
    auto [player, token] = SignIn();
    // Only PUT is dropped, so the GET below can show that the name was not stored while the script
    // is still in force.
    services->SetFaults(FaultScript::FromJson(nlohmann::json::parse(R"({"rules": [{"method": "PUT", "drop": true}]})")));
    auto dropped = Send("PUT", "/v1/player/name", R"({"name": "Lost"})", token);
    EXPECT_EQ(dropped.status, 0);
    EXPECT_TRUE(Send("GET", "/v1/player/name", "", token).body["name"].is_null());

    services->ClearFaults();
    // The token still works after the drop, so the session outlived the fault.
    EXPECT_EQ(Send("PUT", "/v1/player/name", R"({"name": "Kept"})", token).status, 200);
}

TEST_F(ServicesTest, FlakyRuleFailsTheSameRequestsEveryRun) {
    std::vector<int> seen;
    for (int run = 0; run < 2; ++run) {
        services->SetFaults(
            FaultScript::FromJson(nlohmann::json::parse(R"({"rules": [{"path": "/", "status": 503, "every": 3}]})")));
        // With "every" at 3, six requests fail at the third and the sixth, giving 200, 200, 503
        // twice in each run.
        for (int i = 0; i < 6; ++i) seen.push_back(Send("GET", "/").status);
    }
    EXPECT_EQ(seen, (std::vector<int>{200, 200, 503, 200, 200, 503, 200, 200, 503, 200, 200, 503}));
}

// Turns the admin endpoints on for these tests; under the base options the same path answers 404.
class AdminServicesTest : public ServicesTest {
protected:
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = ServicesTest::ServicesOptionsForTest();
        options.admin = true;
        return options;
    }
};

TEST_F(AdminServicesTest, AdminEndpointSetsAndClearsFaultsAndIsNeverFaulted) {
    EXPECT_EQ(Send("PUT", "/admin/faults", R"({"offline": true})").status, 200);
    EXPECT_EQ(Send("GET", "/").status, 0);
    // Offline drops everything but the way back.
    auto journal = Send("GET", "/admin/journal");
    ASSERT_EQ(journal.status, 200);
    // Entry 0 is the PUT that set the script, so entry 1 is the dropped GET. Admin requests are
    // journaled like the others.
    EXPECT_EQ(journal.body["journal"][1]["fault"], "offline");

    EXPECT_EQ(Send("DELETE", "/admin/faults").status, 200);
    EXPECT_EQ(Send("GET", "/").status, 200);

    // 200 is outside the range allowed for a fault status, so the whole script is refused.
    auto bad = Send("PUT", "/admin/faults", R"({"rules": [{"path": "/", "status": 200}]})");
    EXPECT_EQ(bad.status, 400);
    EXPECT_NE(bad.body["error"]["message"].get<std::string>().find("400 to 599"), std::string::npos);
    // The refused script must not have taken effect, not even in part.
    EXPECT_EQ(Send("GET", "/").status, 200);
}

}  // namespace
