/*
 * Runs a services server inside the test process and talks to it over real HTTP at the address
 * Start() returned. SetUp gathers options, StartServer boots the server and points a fresh client
 * at it, and the request helpers go through that client unless Send is handed another. Calling
 * StartServer again replaces both server and client.
 */
#pragma once

#include "server/ServicesServer.h"
#include "support/StoreTarget.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace testing_support {

// The services server in-process on a free loopback port, records in memory,
// with a small seed of its own so tests do not move when the shipped content
// does; and a plain HTTP client pointed at it. The journal and the fault
// script are the server's own (`services`).
class ServicesTest : public ::testing::Test {
protected:
    // storeVersion is a string that itself holds JSON: the raw literal keeps the backslashes, so
    // this parse yields the text {"playStoreData":{"buildVersion":"3"}}, which needs a second
    // parse to read.
    static nlohmann::json TestSeed() {
        return nlohmann::json::parse(R"({
          "leaderboards": [
            {"id": "ghost-capture", "name": "Ghost Capture",
             "versions": [{"id": "season-1", "scores": [
               {"playerId": "seed-ember", "playerName": "Ember", "score": 41, "metadata": {"Time": "00:02:10"}}]}]},
            {"id": "time-trial", "order": "ascending", "keep": "latest"}
          ],
          "settings": {"dailyBonusCoins": 50, "ghostSpeedScale": 1.5, "eventEnabled": true,
                       "welcomeText": "hello", "storeVersion": "{\"playStoreData\":{\"buildVersion\":\"3\"}}"}
        })");
    }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so in a skipped test services and client stay
        // null.
        if (auto missing = PostgresMissing(); !missing.empty()) GTEST_SKIP() << missing;
        StartServer(ServicesOptionsForTest());
    }

    // Each call asks for a new store target, which on PostgreSQL means a new schema; a restart
    // there over the same records has to reuse one options value.
    virtual server::ServicesOptions ServicesOptionsForTest() {
        server::ServicesOptions options;
        options.databaseFile = StoreTargetForTest();
        options.seed = TestSeed();
        return options;
    }

    void StartServer(server::ServicesOptions options) {
        // The old client is bound to the old address, so it goes first. The new server is
        // constructed before the assignment destroys the old one, and baseUrl must be set before
        // NewClient reads it.
        client.reset();
        services = std::make_unique<server::ServicesServer>(std::move(options));
        baseUrl = services->Start();
        client = NewClient();
    }

    std::unique_ptr<httplib::Client> NewClient(int readTimeoutMs = 5000) const {
        auto c = std::make_unique<httplib::Client>(baseUrl);
        c->set_connection_timeout(std::chrono::seconds(5));
        c->set_read_timeout(std::chrono::milliseconds(readTimeoutMs));
        return c;
    }

    static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

    // Signs a new player in; gives {playerId, sessionToken}.
    std::pair<std::string, std::string> SignIn(const std::string& storedToken = {}) {
        httplib::Headers headers;
        if (!storedToken.empty()) headers = Bearer(storedToken);
        auto res = client->Post("/v1/auth/anonymous", headers, "", "application/json");
        EXPECT_TRUE(res) << httplib::to_string(res.error());
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << res->body;
        auto body = nlohmann::json::parse(res->body);
        return {body.at("playerId").get<std::string>(), body.at("sessionToken").get<std::string>()};
    }

    // Sends a JSON request and parses the answer ({} when the body is not JSON).
    struct Answer {
        int status = 0;  // 0: no answer (transport error)
        httplib::Error error = httplib::Error::Success;
        nlohmann::json body;
    };
    Answer Send(const std::string& method, const std::string& path, const std::string& body = {},
                const std::string& token = {}, httplib::Client* via = nullptr) {
        httplib::Client& c = via != nullptr ? *via : *client;
        httplib::Headers headers;
        if (!token.empty()) headers = Bearer(token);
        // A method other than the four named goes out as OPTIONS, and body is sent only with POST
        // and PUT.
        httplib::Result res = method == "GET"      ? c.Get(path, headers)
                              : method == "POST"   ? c.Post(path, headers, body, "application/json")
                              : method == "PUT"    ? c.Put(path, headers, body, "application/json")
                              : method == "DELETE" ? c.Delete(path, headers)
                                                   : c.Options(path, headers);
        Answer answer;
        // Copied before the early return, so a transport failure still carries its cause, with
        // status 0 and a null body.
        answer.error = res.error();
        if (!res) return answer;
        answer.status = res->status;
        answer.body = nlohmann::json::parse(res->body, nullptr, false);
        if (answer.body.is_discarded()) answer.body = nlohmann::json::object();
        return answer;
    }

    // A body of {"error": {"kind": "x"}} gives "x"; one without "error" gives "".
    static std::string ErrorKind(const Answer& a) {
        if (!a.body.is_object() || !a.body.contains("error")) return "";
        return a.body["error"].value("kind", "");
    }

    // Declared before client, so it is destroyed after it.
    std::unique_ptr<server::ServicesServer> services;
    std::string baseUrl;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace testing_support
