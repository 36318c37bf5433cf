// The game-services client reads what the services answer as outside input:
// a server that answers anything at all finds every answer bounded, checked
// and sanitised, and a failure is a failed task, never a crash.

#include "engine/services/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

// Answers sign-in with `auth` and every other request with `body`.
class ScriptedServices {
public:
    // The handlers run on the server's threads while the test replaces the answers from its own,
    // so both sides take the mutex before touching auth_ or body_.
    ScriptedServices() {
        server_.Post("/v1/auth/anonymous", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(auth_, "application/json");
        });
        auto any = [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(body_, "application/json");
        };
        server_.Get(".*", any);
        // The pattern leaves out /v1/auth, so a sign-in gets auth_ and not the scripted body.
        server_.Post("/v1/(leaderboards|config).*", any);
        // The port is bound before the thread starts, so Url() is right as soon as the constructor
        // returns. Port numbers are picked by the system, which lets test runs go side by side.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ScriptedServices() {
        // stop() makes the listening call return, so the join can end. A std::thread destroyed
        // while still joinable would terminate the program.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Auth(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        auth_ = std::move(text);
    }
    void Body(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        body_ = std::move(text);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    // By default sign-in succeeds, so a test that is about other answers scripts just the body.
    std::string auth_ = R"({"playerId": "p-1", "sessionToken": "token-1", "created": true})";
    std::string body_ = "{}";
};

class GameServicesAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        // The settings belong to the services of this world, so each new world has to be pointed
        // at the local server before its first request.
        GameServices::Of(*world).Settings().baseUrl = services.Url();
    }
    // The world goes here, while the scripted server, a member of the fixture, is still running.
    void TearDown() override { world.reset(); }

    GameServices& Client() { return GameServices::Of(*world); }
    // Steps the world at most 60 times, one second of game time, so a task that never ends fails
    // the test instead of hanging it. The ASSERT returns from this helper alone; the caller
    // carries on.
    template <class T>
    void Finish(const Task<T>& t) {
        for (int i = 0; i < 60 && !t.IsDone(); ++i) world->Step(1.0 / 60.0);
        ASSERT_TRUE(t.IsDone());
    }
    void SignIn() {
        auto t = Client().SignInAnonymouslyAsync();
        Finish(t);
        ASSERT_FALSE(t.Failed()) << t.Error();
    }

    ScriptedServices services;
    LogCapture log;
    std::unique_ptr<World> world;
};

// name and score are pasted in as raw JSON, so the caller brings the quotes and can also pass a
// text as the score or broken text as the name. extra has to start with its own comma.
std::string Row(const std::string& name, const std::string& score, const std::string& extra = "") {
    return R"({"playerId": "p-1", "playerName": )" + name + R"(, "rank": 0, "score": )" + score + extra + "}";
}

TEST_F(GameServicesAnswersTest, AnEntryIsCheckedMemberByMember) {
    SignIn();
    struct Case {
        const char* name;
        std::string body;
        // A fragment of the error: "bad_answer" where the answer as a whole is refused, otherwise
        // the name of the member at fault.
        std::string failure;  // "" when it is read
        std::string playerName;
    };
    // Forty arrays inside one another are well-formed JSON, so it is not a syntax error that gets
    // this one refused.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const std::vector<Case> cases = {
        {"plain", Row(R"("Wick#0421")", "17"), "", "Wick#0421"},
        {"control and direction characters are dropped", Row(R"("Ev\u202eil\u0007 One\u2028")", "1"), "", "Evil One"},
        {"ill-formed text is no JSON",
         Row("\"A\xff"
             "B\"",
             "1"),
         "bad_answer", ""},
        {"a name of 100 letters is cut", Row('"' + std::string(100, 'n') + '"', "1"), "", std::string(40, 'n')},
        {"not JSON", "<html>", "bad_answer", ""},
        {"too deep", deep, "bad_answer", ""},
        {"a score as text", Row(R"("W")", R"("17")"), "score", ""},
        {"a score out of range is no JSON", Row(R"("W")", "1e999"), "bad_answer", ""},
        {"a player id that is no id", R"({"playerId": "../x", "playerName": "W", "rank": 0, "score": 1})", "playerId",
         ""},
        {"a negative rank", R"({"playerId": "p", "playerName": "W", "rank": -1, "score": 1})", "rank", ""},
        {"metadata of numbers", Row(R"("W")", "1", R"(, "metadata": {"Time": 5})"), "metadata", ""},
        {"metadata as JSON text of strings", Row(R"("W")", "1", R"(, "metadata": "{\"Time\": \"00:01\"}")"), "", "W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.Body(c.body);
        auto t = Client().GetPlayerScoreAsync("ghost-capture");
        Finish(t);
        if (c.failure.empty()) {
            ASSERT_FALSE(t.Failed()) << t.Error();
            EXPECT_EQ(t.Value().playerName, c.playerName);
        } else {
            ASSERT_TRUE(t.Failed());
            EXPECT_NE(t.Error().find(c.failure), std::string::npos) << t.Error();
        }
    }
}

TEST_F(GameServicesAnswersTest, ListsAreCappedAndOversizedAnswersRefused) {
    SignIn();
    std::string rows;
    for (int i = 0; i < 500; ++i) rows += (i ? "," : "") + Row(R"("W")", std::to_string(i));
    services.Body(R"({"results": [)" + rows + "]}");
    auto range = Client().GetPlayerRangeAsync("ghost-capture", {});
    Finish(range);
    ASSERT_FALSE(range.Failed()) << range.Error();
    // 500 rows are sent. A list that is too long is cut to the setting and the request still
    // succeeds.
    EXPECT_EQ(range.Value().results.size(), Client().Settings().maxEntries);

    // The result list is valid and empty, so the 600 KiB of padding is what makes this answer
    // fail.
    services.Body(R"({"results": [], "pad": ")" + std::string(600 * 1024, 'x') + "\"}");
    auto big = Client().GetPlayerRangeAsync("ghost-capture", {});
    Finish(big);
    EXPECT_TRUE(big.Failed());
}

TEST_F(GameServicesAnswersTest, ASignInAnswerWithoutAUsableSessionIsAFailedSignIn) {
    // In turn: a token with a space, a token that is a number, an empty player id, and an array in
    // place of an object.
    for (const char* auth :
         {R"({"playerId": "p-1", "sessionToken": "has space"})", R"({"playerId": "p-1", "sessionToken": 5})",
          R"({"playerId": "", "sessionToken": "t"})", "[]"}) {
        SCOPED_TRACE(auth);
        services.Auth(auth);
        std::vector<std::string> failed;
        // The callback refers to failed, which lives for one turn of the loop, so it has to be
        // unsubscribed before the turn ends.
        Client().SignInFailed().Subscribe(this, [&](std::string e) { failed.push_back(e); });
        auto t = Client().SignInAnonymouslyAsync();
        Finish(t);
        EXPECT_TRUE(t.Failed());
        EXPECT_FALSE(Client().IsSignedIn());
        EXPECT_EQ(failed.size(), 1u);
        Client().SignInFailed().Unsubscribe(this);
    }
}

TEST_F(GameServicesAnswersTest, RemoteValuesKeepOnlyPlainOnes) {
    SignIn();
    services.Body(R"({"origin": "remote", "settings": {"ok": 1, "nested": {"a": 1}, "list": [1], "text": "t",
                     "": 2, "flag": true}})");
    auto t = Client().FetchConfigsAsync(Json::object(), Json::object());
    Finish(t);
    ASSERT_FALSE(t.Failed()) << t.Error();
    // Three of the six settings go, each with a warning: the object, the list and the one with an
    // empty name. The rest are kept and the fetch does not fail.
    EXPECT_EQ(Client().AppConfig().settings, Json::parse(R"({"ok": 1, "text": "t", "flag": true})"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "was left out"), 3);

    // No answer later in the run (here: nobody signed in, nothing sent) keeps
    // what was fetched, as cached settings, even without a data folder.
    Client().SignOut();
    std::vector<ConfigOrigin> origins;
    // Subscribed after the first fetch, so origins holds the second one alone.
    Client().FetchCompleted().Subscribe(this, [&](ConfigResponse r) { origins.push_back(r.requestOrigin); });
    auto again = Client().FetchConfigsAsync(Json::object(), Json::object());
    Finish(again);
    ASSERT_FALSE(again.Failed()) << again.Error();
    EXPECT_EQ(origins, std::vector<ConfigOrigin>{ConfigOrigin::Cached});
    EXPECT_EQ(Client().AppConfig().GetInt("ok"), 1);
    // origins ends with this function while the world lives on until TearDown, so the callback
    // must not stay behind.
    Client().FetchCompleted().Unsubscribe(this);
}

}  // namespace
}  // namespace engine
