/*
 * Sends a GET request to an address the player can edit, saves the reply as data.txt beside the
 * data folder and shows its beginning on screen. Awake and ResendRequest both start
 * RequestRoutine, which waits across frames for the answer and passes the body to
 * ResponseCallback. That method writes the file first and updates recentData and the text only
 * once the write has succeeded. The input field's listener keeps targetUrl current for the next
 * request.
 */
#include "game/online/WebRequestExample.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/services/Application.h"
#include "game/online/OnlineSettings.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Where "data.txt" goes: the folder above the data folder, which must be a
// real folder of its own (not above a filesystem root) that we may write.
std::optional<fs::path> DataFilePath(std::string& why) {
    const std::string& dataPath = engine::Application::DataPath();
    if (dataPath.empty()) {
        why = "the data folder is not set";
        return std::nullopt;
    }
    std::error_code ec;
    fs::path data = fs::weakly_canonical(fs::absolute(dataPath, ec), ec);
    if (ec) {
        why = "the data folder cannot be resolved: " + ec.message();
        return std::nullopt;
    }
    // A path that ends in a separator has no file name, and parent_path() then strips only the
    // separator. Without this step "/opt/game/data/" would give "/opt/game/data" as its parent
    // instead of "/opt/game".
    if (data.has_filename() == false) data = data.parent_path();
    fs::path parent = data.parent_path();
    // For "/data" the parent is the root itself, so the path is refused; "/opt/game/data" passes
    // and leads to "/opt/game/data.txt".
    if (data == data.root_path() || parent.empty() || parent == parent.root_path()) {
        why = "the data folder " + data.string() + " has no parent of its own to write into";
        return std::nullopt;
    }
    if (!fs::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
        why = "the folder " + parent.string() + " is not a writable folder";
        return std::nullopt;
    }
    return parent / "data.txt";
}

}  // namespace

void WebRequestExample::Bind(engine::ClassBuilder<WebRequestExample>& b) {
    b.Field("targetUrl", &WebRequestExample::targetUrl)
        .Field("urlField", &WebRequestExample::urlField)
        .Field("dataText", &WebRequestExample::dataText)
        .Handler("ResendRequest", &WebRequestExample::ResendRequest);
}

std::string WebRequestExample::DEFAULT_URL() {
    return OnlineSettings::Current().debugRequestUrl;
}

void WebRequestExample::Awake() {
    // An address set on the component wins; the one from the settings only fills an empty field.
    if (targetUrl.empty()) targetUrl = DEFAULT_URL();
    if (engine::InputField* field = urlField.Get()) {
        // Set without notification, as targetUrl already holds this text.
        field->SetTextWithoutNotify(targetUrl);
        field->onValueChanged.AddListener(this, [this](const std::string& edited) { targetUrl = edited; });
    }
    StartCoroutine(RequestRoutine(targetUrl, [this](const std::string& data) { ResponseCallback(data); }));
}

void WebRequestExample::ResendRequest() {
    // Does not stop a routine that is still waiting, so several requests can be under way and each
    // reply that arrives is saved in its turn.
    StartCoroutine(RequestRoutine(targetUrl, [this](const std::string& data) { ResponseCallback(data); }));
}

// Both parameters are taken by value because the routine outlives the call that starts it. Edits
// to targetUrl during the wait therefore do not change the address used in the log lines.
engine::Routine WebRequestExample::RequestRoutine(std::string url, std::function<void(const std::string&)> callback) {
    engine::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.maxBodyBytes = kMaxBodyBytes;

    // Shared between the routine and the reply handler, so the handler still has somewhere to
    // write if the routine is gone by then. The inner optional stays empty until the answer comes,
    // and the wait below tests for that.
    auto response = std::make_shared<std::optional<engine::HttpResponse>>();
    // Stopping the routine drops the request with it.
    struct Cancel {
        engine::HttpRequestHandle handle;
        ~Cancel() { handle.Cancel(); }
    } inFlight;
    inFlight.handle = engine::NetworkSystem::Of(engine::World::Require())
                          .Send(std::move(request), [response](const engine::HttpResponse& r) { *response = r; });
    // A named wait: a capturing lambda built inside the co_await expression
    // is destroyed twice by the compiler we build with.
    engine::WaitUntil answered{[response] { return response->has_value(); }};
    co_await answered;

    const engine::HttpResponse& r = **response;
    switch (r.result) {
        case engine::HttpResult::Success:
            break;
        // An HTTP error status is logged, but its body still goes to the callback, so the page of
        // a 404 is saved and shown like any other reply.
        case engine::HttpResult::ProtocolError:
            Log::Warning("Web request " + url.substr(0, 200) + ": HTTP status " + std::to_string(r.status));
            break;
        default:
            // Nothing trustworthy arrived: the last saved reply stays as it is.
            Log::Warning("Web request " + url.substr(0, 200) + " failed: " + engine::EnumName(r.result) + " (" +
                         engine::EnumName(r.error) + (r.errorMessage.empty() ? "" : ", " + r.errorMessage) + ")");
            co_return;
    }
    if (callback) callback(r.body);
}

void WebRequestExample::ResponseCallback(const std::string& data) {
    Log::Debug(data, this);
    std::string why;
    std::optional<fs::path> path = DataFilePath(why);
    if (!path) {
        Log::Error("Web request: not writing data.txt: " + why, this);
        return;
    }
    Log::Debug(path->string(), this);
    // On failure recentData and the text on screen keep the previous reply.
    if (!engine::WriteFileAtomically(*path, data, why)) {
        Log::Error("Web request: " + why, this);
        return;
    }
    engine::Application::DebugPause();
    recentData = data;
    if (engine::Text* shown = dataText.Get()) {
        // If the limit were 100 and a three-byte character began at byte 99, byte 100 would be a
        // continuation byte; `end` steps back to 99 and the whole character is left out. A reply
        // within the limit is shown in full.
        std::size_t end = std::min(recentData.size(), kShownBytes);
        // Back over continuation bytes so that no character is cut in two.
        while (end < recentData.size() && end > 0 && (static_cast<unsigned char>(recentData[end]) & 0xC0) == 0x80)
            --end;
        shown->SetText(recentData.substr(0, end));
    }
}
