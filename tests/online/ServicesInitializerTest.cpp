// The services controller against the services server: start-up, sign-in,
// name upload and retrieval, online and under each kind of fault.

#include "online/ServicesPartsFixture.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkSystem.h"
#include "game/flow/GameConstants.h"
#include "game/online/VelaServicesInitializer.h"

#include <sys/stat.h>

#include <fstream>

namespace {

using testing_online::ServicesPartsTest;

class ServicesInitializerTest : public ServicesPartsTest {
protected:
    // A controller on an inactive object, so listeners are in place before it wakes.
    VelaServicesInitializer* MakeController(bool wake = true) {
        engine::GameObject* go = world->CreateGameObject("Services");
        go->SetActive(false);
        auto* c = go->AddComponent<VelaServicesInitializer>();
        c->debug = true;
        c->successLogin.AddListener(c, [this] { ++successes; });
        c->failLogin.AddListener(c, [this](std::string error) { failures.push_back(error); });
        if (wake) go->SetActive(true);
        return c;
    }

    // The start-up is over once nothing is in flight for a few frames.
    void Settle() {
        int quiet = 0;
        for (int i = 0; i < 200 && quiet < 6; ++i) {
            Frames(1);
            quiet = engine::NetworkSystem::Of(*world).PendingCount() == 0 ? quiet + 1 : 0;
        }
    }

    int successes = 0;
    std::vector<std::string> failures;
};

struct StartUpCase {
    const char* name;
    const char* faults;  // a fault script, or "" for none
    std::vector<std::string> toasts;
    std::vector<std::string> sent;
    bool signedIn;
    bool nameStored;
};

TEST_F(ServicesInitializerTest, StartUpSignsInAndUploadsTheNameOrSaysWhyNot) {
    const std::string auth = "POST /v1/auth/anonymous", name = "PUT /v1/player/name", probe = "GET /";
    const std::vector<StartUpCase> cases = {
        {"online", "", {}, {auth, name}, true, true},
        {"slow", R"({"rules": [{"method": "*", "path": "/v1/*", "delayMs": 120}]})", {}, {auth, name}, true, true},
        // Offline: the probe fails too, so both toasts show; the upload is
        // refused locally (nobody is signed in) and sends nothing.
        {"offline",
         R"({"offline": true})",
         {"No Internet: Login Failed", "No Internet: Player Name will not Update"},
         {auth, probe, probe},
         false,
         false},
        // The services fail while the site answers: no toast, the start-up goes on.
        {"error status",
         R"({"rules": [{"method": "POST", "path": "/v1/auth/*", "status": 503}]})",
         {},
         {auth, probe, probe},
         false,
         false},
        {"dropped",
         R"({"rules": [{"method": "POST", "path": "/v1/auth/*", "drop": true}]})",
         {},
         {auth, probe, probe},
         false,
         false},
        {"hang",
         R"({"rules": [{"method": "POST", "path": "/v1/auth/*", "hang": true, "hangMs": 5000}]})",
         {},
         {auth, probe, probe},
         false,
         false},
        {"name refused",
         R"({"rules": [{"method": "PUT", "path": "/v1/player/name", "status": 500}]})",
         {},
         {auth, name, probe},
         true,
         false},
        {"name offline",
         R"({"rules": [{"method": "PUT", "path": "/v1/player/name", "drop": true}, {"method": "GET", "path": "/", "drop": true}]})",
         {"No Internet: Player Name will not Update"},
         {auth, name, probe},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        successes = 0;
        failures.clear();
        if (*c.faults) Faults(c.faults);
        MakeController();
        Settle();
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Client().IsSignedIn(), c.signedIn);
        // The client's own events, once each: a failure is never reported as success.
        EXPECT_EQ(successes, c.signedIn ? 1 : 0);
        EXPECT_EQ(failures.size(), c.signedIn ? 0u : 1u);
        if (c.signedIn) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Signed in as: " + Client().PlayerId()));
        }
        std::string stored = Client().PlayerName().value_or("");
        if (c.nameStored) {
            EXPECT_EQ(stored.substr(0, stored.find('#')), GameConstants::PlayerName());
        } else {
            EXPECT_EQ(stored, "");
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(ServicesInitializerTest, ASignInFailureLeavesNobodySignedInAndLaterCallsFailWithoutSending) {
    Faults(R"({"rules": [{"method": "POST", "path": "/v1/auth/*", "status": 500}]})");
    MakeController();
    Settle();
    ASSERT_FALSE(Client().IsSignedIn());
    EXPECT_EQ(Client().PlayerId(), "");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("HTTP 500"), std::string::npos) << failures[0];
    services->ClearJournal();
    auto task = Client().GetPlayerScoreAsync("ghost-capture");
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Failed());
    EXPECT_NE(task.Error().find("not_signed_in"), std::string::npos);
    Frames(5);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServicesInitializerTest, OnePairOfHandlersPerControllerGoneWithIt) {
    VelaServicesInitializer* first = MakeController();
    Settle();
    EXPECT_EQ(Client().SignedIn().Count(), 1u);
    // Signing in again through the same controller keeps its one pair.
    auto again = first->SignInAnonymously();
    Settle();
    EXPECT_EQ(Client().SignedIn().Count(), 1u);
    EXPECT_EQ(Client().SignInFailed().Count(), 1u);
    EXPECT_EQ(successes, 2);

    // The home scene loaded again: the old controller goes, the new one starts over.
    world->Destroy(first->gameObject());
    Frames(1);
    successes = 0;
    VelaServicesInitializer* second = MakeController();
    Settle();
    EXPECT_EQ(Client().SignedIn().Count(), 1u) << "the destroyed controller's pair is gone";
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(VelaServicesInitializer::Instance().Get(), second);
}

TEST_F(ServicesInitializerTest, TheSessionIsKeptPrivatelySoTheNextRunIsTheSamePlayer) {
    SignInDirectly();
    const std::string id = Client().PlayerId();
    auto file = dataDir / engine::GameServices::kSessionFileName;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& e : log.Entries()) {
        std::ifstream in(file);
        std::string token;
        in >> token;
        EXPECT_EQ(e.message.find(token), std::string::npos) << "the token never reaches the log";
    }

    // A new world on the same data folder: the same player comes back.
    world.reset();
    world = std::make_unique<engine::World>();
    NewWorldSetup();
    SignInDirectly();
    EXPECT_EQ(Client().PlayerId(), id);

    // A damaged session file makes a new player instead of a failure.
    std::ofstream(file) << "not a token\n\x01";
    world.reset();
    world = std::make_unique<engine::World>();
    NewWorldSetup();
    SignInDirectly();
    EXPECT_NE(Client().PlayerId(), id);
    EXPECT_TRUE(Client().IsSignedIn());
}

TEST_F(ServicesInitializerTest, AStoredNameEqualToTheAccountsSendsNothing) {
    VelaServicesInitializer* c = MakeController();
    Settle();
    std::string account = Client().PlayerName().value_or("");
    ASSERT_FALSE(account.empty());
    services->ClearJournal();
    c->SetUpName(account);
    Settle();
    EXPECT_TRUE(Sent().empty());
    // The suffix the services add makes the plain name differ: it is sent.
    c->SetUpName(GameConstants::PlayerName());
    Settle();
    EXPECT_EQ(Sent(), std::vector<std::string>{"PUT /v1/player/name"});
}

TEST_F(ServicesInitializerTest, GetNameFetchesAGeneratedNameOrToastsWithoutProbing) {
    struct Case {
        const char* name;
        const char* faults;
        bool expectName;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {"online", "", true, {}},
        {"offline",
         R"({"rules": [{"method": "GET", "path": "/v1/player/name", "drop": true}]})",
         false,
         {"No Internet: Player Name will not Retrieved"}},
        {"error status",
         R"({"rules": [{"method": "GET", "path": "/v1/player/name", "status": 503}]})",
         false,
         {"No Internet: Player Name will not Retrieved"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        VelaServicesInitializer* controller = MakeController(false);
        controller->gameObject()->SetActive(true);
        Settle();
        // Forget the uploaded name by signing in afresh through the client.
        Client().SignOut();
        SignInDirectly();
        if (*c.faults) Faults(c.faults);
        auto task = controller->GetName();
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
        ASSERT_FALSE(task.Failed()) << task.Error();
        EXPECT_EQ(!task.Value().empty(), c.expectName) << task.Value();
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(Sent(), std::vector<std::string>{"GET /v1/player/name"}) << "no probe";
        EXPECT_EQ(Journal()[0].query, "generate=true");
    }
}

}  // namespace
