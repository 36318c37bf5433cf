#pragma once

#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/services/Application.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Text.h"
#include "game/flow/Toast.h"
#include "game/flow/ToastsManager.h"
#include "server/ServicesServer.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_online {

// The game's services against the services server in-process: records in
// memory, a small seed, a fault script and the server's journal of what was
// asked; the connectivity probe aims at the same server, so "offline" reads
// as offline everywhere. A toast pool records what the player is told, and
// the data folder is a scratch one.
class ServicesPartsTest : public testing_support::GameTest {
protected:
    static nlohmann::json Seed() {
        return nlohmann::json::parse(R"({
          "leaderboards": [
            {"id": "ghost-capture", "name": "Ghost Capture",
             "scores": [{"playerId": "seed-wick", "playerName": "Wick", "score": 17,
                         "metadata": {"Time": "00:01:12", "Distance": "X"}},
                        {"playerId": "seed-ember", "playerName": "Ember", "score": 41}],
             "versions": [{"id": "season-1", "scores": [
               {"playerId": "seed-ember", "playerName": "Ember", "score": 41}]}]},
            {"id": "empty-board"}
          ],
          "settings": {"dailyBonusCoins": 50, "ghostSpeedScale": 1.5, "eventEnabled": true,
                       "welcomeText": "hello", "bigNumber": 9000000000,
                       "storeVersion": "{\"playStoreData\":{\"buildVersion\":\"3\"}}"}
        })");
    }

    void SetUp() override {
        GameTest::SetUp();
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("lantern-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        server::ServicesOptions options;
        options.seed = Seed();
        services = std::make_unique<server::ServicesServer>(std::move(options));
        baseUrl = services->Start();
        savedProbe = engine::ConnectivityProbe::Settings();
        engine::ConnectivityProbe::Settings().url = baseUrl + "/";
        engine::ConnectivityProbe::Settings().timeoutSeconds = 1.0;
        NewWorldSetup();
    }

    void TearDown() override {
        GameTest::TearDown();
        engine::ConnectivityProbe::Settings() = savedProbe;
        services->Stop();
        std::filesystem::remove_all(dataDir);
    }

    // What a fresh world needs: the data folder, the services' address with
    // short time-outs (a hang costs the test half a second), and the toasts.
    void NewWorldSetup() {
        engine::Application::SetDataPath(dataDir.string());
        auto& gs = Client();
        gs.Settings().baseUrl = baseUrl;
        gs.Settings().connectTimeoutSeconds = 0.5;
        gs.Settings().timeoutSeconds = 0.5;
        MakeToasts();
    }

    engine::GameServices& Client() { return engine::GameServices::Of(*world); }

    void Faults(const std::string& script) {
        services->SetFaults(server::FaultScript::FromJson(nlohmann::json::parse(script)));
    }

    // "METHOD /path" of every request the server saw, in order. The
    // transport sends a request once more when a kept connection dies before
    // any answer (a dropped or refused one); that resend is one request here.
    // The probes ("/") open a connection of their own each time and never resend.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        const server::JournalEntry* last = nullptr;
        for (const auto& e : services->Journal()) {
            bool resend = last && e.path != "/" && !last->fault.empty() && last->fault != "delay" &&
                          last->method == e.method && last->path == e.path && last->body == e.body;
            if (!resend) out.push_back(e.method + " " + e.path);
            last = &e;
        }
        return out;
    }
    std::vector<server::JournalEntry> Journal() const { return services->Journal(); }

    // Texts of the toasts shown so far, in the order shown.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        if (!toasts) return out;
        for (const auto& t : toasts->toastsPool)
            if (t && t->gameObject()->ActiveSelf()) out.push_back(t->textComponent->GetText());
        return out;
    }

    void MakeToasts() {
        engine::GameObject* root = world->CreateGameObject("Toasts");
        toasts = root->AddComponent<ToastsManager>();
        engine::GameObject* view = world->CreateGameObject("Toast");
        view->transform()->SetParent(root->transform(), false);
        view->SetActive(false);
        auto* toast = view->AddComponent<Toast>();
        engine::GameObject* label = world->CreateGameObject("Text");
        label->transform()->SetParent(view->transform(), false);
        toast->textComponent = label->AddComponent<engine::Text>();
        toast->toastObject = view;
        toasts->toastsPool = {toast};
    }

    // Steps frames until `done` holds (at most `limit` frames).
    bool StepUntil(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    // Signs in straight through the client, outside any component.
    void SignInDirectly() {
        auto init = Client().InitializeAsync();
        auto task = Client().SignInAnonymouslyAsync();
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
        ASSERT_FALSE(task.Failed()) << task.Error();
        services->ClearJournal();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<server::ServicesServer> services;
    std::string baseUrl;
    engine::ConnectivitySettings savedProbe;
    ToastsManager* toasts = nullptr;
};

}  // namespace testing_online
