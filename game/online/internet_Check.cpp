#include "game/online/internet_Check.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "game/online/OnlineSettings.h"

#include <algorithm>
#include <memory>

namespace {

// Owned by a probe routine: when the routine ends or is stopped, its frame
// goes and with it any request it still waits for.
struct RequestInFlight {
    engine::HttpRequestHandle handle;
    RequestInFlight() = default;
    RequestInFlight(const RequestInFlight&) = delete;
    RequestInFlight& operator=(const RequestInFlight&) = delete;
    ~RequestInFlight() { handle.Cancel(); }
};

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

}  // namespace

void internet_Check::Bind(engine::ClassBuilder<internet_Check>& b) {
    b.Field("retryBtn", &internet_Check::retryBtn)
        .Field("menu", &internet_Check::menu)
        .Field("waitTime", &internet_Check::waitTime)
        .Handler("OnRetryBtn", &internet_Check::OnRetryBtn);
}

void internet_Check::Start() {
    crrCoroutine = StartCoroutine(CheckInternet());
}

void internet_Check::OnRetryBtn() {
    crrCoroutine = StartCoroutine(CheckInternet());
}

void internet_Check::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    if (crrCoroutine) StopCoroutine(crrCoroutine);
    crrCoroutine = StartCoroutine(CheckInternet());
}

engine::Routine internet_Check::CheckInternet() {
    Show(retryBtn, false);

    const OnlineSettings& settings = OnlineSettings::Current();
    engine::HttpRequest request;
    request.method = "GET";
    request.url = settings.watcherUrl;
    request.timeoutSeconds = settings.watcherTimeoutSeconds;
    request.connectTimeoutSeconds = std::min(request.connectTimeoutSeconds, settings.watcherTimeoutSeconds);
    // Only the outcome matters: the page is dropped as it arrives, so a site
    // root of any size that answers counts as online and none of it is kept.
    request.discardBody = true;

    auto outcome = std::make_shared<engine::HttpResult>(engine::HttpResult::InProgress);
    RequestInFlight inFlight;
    inFlight.handle = engine::NetworkSystem::Of(*gameObject()->GetWorld())
                          .Send(std::move(request), [outcome](const engine::HttpResponse& r) { *outcome = r.result; });
    // A named wait: a capturing lambda built inside the co_await expression
    // is destroyed twice by the compiler we build with.
    engine::WaitUntil answered{[outcome] { return *outcome != engine::HttpResult::InProgress; }};
    co_await answered;

    engine::Log::Debug(engine::EnumName(*outcome), this);
    const bool offline = *outcome != engine::HttpResult::Success;
    if (offline && crrCoroutine) StopCoroutine(crrCoroutine);
    Show(menu, offline);
    Show(retryBtn, true);
    co_await engine::WaitForSecondsRealtime{waitTime};
    if (!offline) crrCoroutine = StartCoroutine(CheckInternet());
}
