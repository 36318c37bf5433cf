/*
 * Holds application-wide values in one system of the current world and reads or changes them
 * through static calls. State() ensures that system exists, so setters and getters may come in any
 * order. The references handed out point into it, so they are usable only while the world keeps
 * it.
 */
#include "engine/services/Application.h"

#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

// The application's state, kept by the world as a system with no frame work.
class ApplicationState final : public System {
public:
    std::string version = "0.0.0";
    std::string dataPath;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    int targetFrameRate = -1;
};

ApplicationState& State() {
    return *World::Require().EnsureSystem<ApplicationState>();
}

}  // namespace

const std::string& Application::Version() {
    return State().version;
}

void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

const std::string& Application::DataPath() {
    return State().dataPath;
}

void Application::SetDataPath(std::string path) {
    State().dataPath = std::move(path);
}

bool Application::OpenURL(const std::string& url) {
    UrlCheck where = UrlPolicy::Check(url);
    if (!where.allowed) {
        // The address may be anything; only a bounded piece goes to the log.
        Log::Warning("Refused to open URL \"" + url.substr(0, 120) + (url.size() > 120 ? "..." : "") +
                     "\": " + where.reason);
        return false;
    }
    // The address as the policy returned it is kept and logged, not the text the caller passed in.
    State().openedUrls.push_back(where.url);
    Log::Debug("Open URL " + where.url);
    return true;
}

const std::vector<std::string>& Application::OpenedURLs() {
    return State().openedUrls;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

void Application::Quit() {
    State().quitRequested = true;
    Log::Debug("Quit requested");
}

// Does not go through State(): asking works without a world, and does not add the system just to
// answer. No world, or no state yet, means that nobody has requested a quit.
bool Application::IsQuitRequested() {
    World* w = World::Current();
    if (!w) return false;
    auto* s = w->GetSystem<ApplicationState>();
    return s && s->quitRequested;
}

void Application::DebugPause() {
    Log::Debug("Debug pause requested");
}

}  // namespace engine
