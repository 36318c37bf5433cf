#include "support/ServicesFixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using testing_support::ServicesTest;

// A scratch folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("lantern-services-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class FileServicesTest : public ServicesTest {
protected:
    void SetUp() override {}
    server::ServicesOptions FileOptions() {
        auto options = ServicesOptionsForTest();
        options.databaseFile = folder.Path() / "data" / server::ServicesServer::kDatabaseFileName;
        return options;
    }
    ScratchFolder folder;
};

TEST_F(FileServicesTest, PlayerNameAndScoresSurviveARestart) {
    StartServer(FileOptions());
    auto [player, token] = SignIn();
    Send("PUT", "/v1/player/name", R"({"name": "Wick"})", token);
    Send("POST", "/v1/leaderboards/ghost-capture/scores", R"({"score": 9, "metadata": {"Time": "00:00:09"}})", token);
    client.reset();
    services->Stop();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / server::ServicesServer::kDatabaseFileName));

    StartServer(FileOptions());
    auto [again, sameToken] = SignIn(token);
    EXPECT_EQ(again, player);
    EXPECT_EQ(sameToken, token);
    std::string name = Send("GET", "/v1/player/name", "", token).body["name"];
    EXPECT_EQ(name.substr(0, 5), "Wick#");
    auto mine = Send("GET", "/v1/leaderboards/ghost-capture/scores/player?includeMetadata=true", "", token);
    EXPECT_EQ(mine.body["score"], 9.0);
    EXPECT_EQ(mine.body["metadata"]["Time"], "00:00:09");
    // The seed applied twice did not double its rows.
    EXPECT_EQ(Send("GET", "/v1/leaderboards/ghost-capture/versions/season-1/scores", "", token).body["total"], 1);
}

TEST_F(FileServicesTest, StartFailsClearlyWhenTheDatabaseIsNotADatabase) {
    auto options = FileOptions();
    std::filesystem::create_directories(options.databaseFile.parent_path());
    {
        std::ofstream out(options.databaseFile);
        out << "this is not a database, just some text long enough to fill a header page.......";
    }
    server::ServicesServer broken(options);
    EXPECT_THROW(broken.Start(), server::ServicesError);
    EXPECT_FALSE(broken.IsRunning());
}

TEST_F(ServicesTest, StopReturnsWithAKeptConnectionOpenAndStartServesAgain) {
    client->set_keep_alive(true);
    EXPECT_EQ(Send("GET", "/").status, 200);
    services->Stop();
    EXPECT_FALSE(services->IsRunning());
    EXPECT_NE(Send("GET", "/").error, httplib::Error::Success);
    services->Stop();  // twice is fine

    baseUrl = services->Start();
    client = NewClient();
    EXPECT_EQ(Send("GET", "/").status, 200);
}

TEST_F(ServicesTest, TakenPortIsAClearError) {
    server::ServicesOptions options;
    options.port = services->Port();
    server::ServicesServer second(options);
    EXPECT_THROW(second.Start(), server::ServicesError);
}

}  // namespace
