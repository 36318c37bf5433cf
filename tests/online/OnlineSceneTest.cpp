/*
 * Loads a small scene from JSON and drives the version checker, the connection watcher and the
 * debug request only through the buttons and bindings that the scene declares. SetUp points the
 * watcher at a loopback address that answers 503, writes the scene to the content directory and
 * loads it. The test then presses Feed, which hands a version record to the checker, and Update,
 * which opens the store page. After that it lets the pending requests finish, switches the
 * watcher's address to one that answers 204 and presses Retry. The settings must be in place
 * before the load, because the components start their requests from the scene.
 */
#include "OnlineFixture.h"

#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/VersionChecker.h"
#include "game/online/WebRequestExample.h"
#include "game/online/internet_Check.h"

#include <filesystem>
#include <string>

namespace {

// The three online components as scene data wires them: fields by
// reference, the record delivered to DataRetrieveSuccess by a binding, the
// update event bound to a handler, Retry bound to OnRetryBtn.
class OnlineSceneTest : public testing_online::OnlineTest {
protected:
    // Everything the components read when they start, namely the data path, the version and the
    // watcher's address, is set before the scene is loaded at the end.
    void SetUp() override {
        OnlineTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's directory.
        dataDir =
            std::filesystem::temp_directory_path() / ("lantern-online-scene-" + std::to_string(::getpid())) / "data";
        std::filesystem::create_directories(dataDir);
        engine::Application::SetDataPath(dataDir.string());
        engine::Application::SetVersion("1.0.0");
        Settings().watcherUrl = server.Url("/status/503");
        // The record travels as text through a button's argument, so it is built as JSON here and
        // dumped to a string further down.
        engine::Json record = {{"playStoreData",
                                {{"appVersion", "1.2.0"},
                                 {"buildVersion", "2"},
                                 {"storeURL", "https://store.example.com/lantern"},
                                 {"description", "New chapter"}}}};
        // References go by id and may point forward: Retry names the watcher, which is listed
        // after it. The empty "arg" and "targetUrl" are filled in below.
        engine::Json scene = engine::Json::parse(R"({"objects": [
          {"id": "menu", "name": "Update Menu", "active": false},
          {"id": "desc", "name": "Description", "components": [{"type": "Text"}]},
          {"id": "update", "name": "Update", "components": [{"type": "Button"}]},
          {"id": "offered", "name": "Offered", "active": false},
          {"id": "checker", "name": "Checker", "components": [{"type": "VersionChecker", "fields": {
             "updateMenu": {"ref": "menu"},
             "descriptionText": {"ref": "desc", "component": "Text"},
             "updateButton": {"ref": "update", "component": "Button"},
             "onVersionCheckUpdateAvailable": [{"target": {"ref": "offered"}, "method": "SetActive", "arg": true}]}}]},
          {"id": "feed", "name": "Feed", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": {"ref": "checker", "component": "VersionChecker"}, "method": "DataRetrieveSuccess", "arg": ""}]}}]},
          {"id": "panel", "name": "Offline Panel", "active": false},
          {"id": "retry", "name": "Retry", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": {"ref": "watcher", "component": "internet_Check"}, "method": "OnRetryBtn"}]}}]},
          {"id": "watcher", "name": "Watcher", "components": [{"type": "internet_Check", "fields": {
             "retryBtn": {"ref": "retry"}, "menu": {"ref": "panel"}, "waitTime": 2}}]},
          {"id": "debug", "name": "Debug Request", "components": [{"type": "WebRequestExample", "fields": {
             "targetUrl": ""}}]}
        ]})");
        // The numbers are positions in the object list, counted from 0: 5 is Feed and 9 is Debug
        // Request. Adding or moving an object before them means changing these. The values can't
        // stand in the text above because the record is built in code and the server's address is
        // known only at run time.
        scene["objects"][5]["components"][0]["fields"]["onClick"][0]["arg"] = record.dump();
        scene["objects"][9]["components"][0]["fields"]["targetUrl"] = server.Url("/landing");
        WriteContent({{"build.json", R"({"scenes": ["Online"]})"}, {"scenes/Online.json", scene.dump()}});
        OpenContent();
        world->Scenes().LoadNow("Online", engine::LoadSceneMode::Single);
    }
    // The world is taken down before its data directory is deleted. The parent is removed, so the
    // directory named after the process goes together with "data" inside it.
    void TearDown() override {
        OnlineTest::TearDown();
        std::filesystem::remove_all(dataDir.parent_path());
    }
    // The object of that name, active or not.
    engine::GameObject* Named(const char* name) {
        // The true argument includes inactive objects, which is needed because the update menu,
        // the offered marker and the offline panel all start inactive. If two objects share a
        // name, the first one found is returned.
        for (auto* t : world->FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->Name() == name) return t->gameObject();
        return nullptr;
    }
    template <class T>
    T* Find(const char* name) {
        // Gives null both when there is no such object and when it lacks the component.
        engine::GameObject* g = Named(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    std::filesystem::path dataDir;
};

TEST_F(OnlineSceneTest, TheComponentsWorkAsTheSceneDataWiresThem) {
    // One frame lets the loaded components start before a button is pressed.
    Frames(1);
    auto* feed = Find<engine::Button>("Feed");
    ASSERT_TRUE(feed);
    // The record offers 1.2.0 against the running 1.0.0, so the checker opens its menu, fills in
    // the description in capitals and fires the bound handler.
    feed->Press();
    engine::GameObject* offered = Named("Offered");
    EXPECT_TRUE(offered->ActiveSelf()) << "the bound handler ran";
    EXPECT_TRUE(Named("Update Menu")->ActiveSelf());
    EXPECT_EQ(Find<engine::Text>("Description")->GetText(), "NEW CHAPTER");
    Find<engine::Button>("Update")->Press();
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://store.example.com/lantern"});

    // Steps until no request is pending, for at most 10 frames; a loopback request takes about
    // three. The extra frame after it lets the components act on the answers.
    for (int i = 0; i < 10 && Pending() > 0; ++i) Frames(1);
    Frames(1);
    engine::GameObject* panel = Named("Offline Panel");
    EXPECT_TRUE(panel->ActiveSelf()) << "503 from the probe";
    EXPECT_EQ(Find<WebRequestExample>("Debug Request")->recentData, "landed");

    // Changed while the scene runs: Retry has to read the address anew for the panel to close.
    Settings().watcherUrl = server.Url("/status/204");
    Find<engine::Button>("Retry")->Press();
    for (int i = 0; i < 10 && Pending() > 0; ++i) Frames(1);
    Frames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
