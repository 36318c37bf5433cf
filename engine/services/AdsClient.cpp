/*
 * Runs full-screen ads and one banner by posting JSON to an ad server and keeping the results in a
 * system of the current world. Requests go through Post, which hands its caller either the parsed
 * answer or a Failure that the caller maps to its own error enum. Refusals decided locally are
 * queued and delivered by the next FrameStart, which also ends a show whose time is up. Calls
 * build on each other: initialising permits loading, and a loaded ad permits one show.
 */
#include "engine/services/AdsClient.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/OutsideInput.h"

#include "contract/ServicesContract.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {

namespace field = contract::field;

namespace {

// Process-wide, unlike the state below, so it carries over from one world to the next.
bool g_verbose = false;

// A listener and, when it is a component, a handle that tells whether it still lives.
template <class L>
struct Listener {
    // Not owned. A listener that is not a component must outlive its pending answers, because
    // nothing here can tell when it is gone.
    L* listener = nullptr;
    Ref<Component> owner;
    bool owned = false;

    explicit Listener(L* l = nullptr) : listener(l) {
        // The cast is made now, while the object is known to live. `owned` records that it was a
        // component, so an empty handle later means destroyed and not merely "never was one".
        if (auto* c = dynamic_cast<Component*>(l)) {
            owner = Ref<Component>(c);
            owned = true;
        }
    }
    L* Get() const { return listener && (!owned || owner) ? listener : nullptr; }
};

// The single full-screen show, held from the accepted request until it fails or ends; further
// shows are refused while it exists.
struct Showing {
    std::string unitId;
    Listener<AdsShowListener> listener;
    bool started = false;  // the network answered; the ad is on screen
    double endTime = 0.0;  // unscaled seconds
    AdsShowCompletionState state = AdsShowCompletionState::UNKNOWN;
    bool clicked = false;
};

// What went wrong with an answer: the network's error kind and message, or the transport's.
struct Failure {
    bool connection = false;  // no answer at all
    long status = 0;
    std::optional<contract::ErrorKind> kind;  // none: no answer, or one the contract does not name
    std::string message;
};

class AdsState final : public System {
public:
    int Order() const override { return 510; }  // after the network phase delivered its answers

    void FrameStart(float) override {
        std::vector<std::function<void()>> due;
        // Swapping first lets a callback queue more work: that lands in the emptied member and
        // runs next frame, instead of growing the vector being walked.
        due.swap(queued);
        for (auto& fn : due) fn();
        // A show still waiting for its answer has no end time yet, hence the test of `started`.
        // The small tolerance ends the show on a frame that falls short only by rounding.
        if (showing && showing->started && World::Current() &&
            World::Current()->TimeData().unscaledTime + 1e-9 >= showing->endTime) {
            // Taken out of the state before the callbacks run, so that a listener may start the
            // next show from OnAdShowComplete without being refused as already showing.
            Showing done = std::move(*showing);
            showing.reset();
            if (g_verbose) Log::Debug("[ads] show of " + done.unitId + " ended " + EnumName(done.state));
            if (done.clicked)
                if (auto* l = done.listener.Get()) l->OnAdShowClick(done.unitId);
            // The listener is looked up again because the click callback may have destroyed it.
            if (auto* l = done.listener.Get()) l->OnAdShowComplete(done.unitId, done.state);
        }
    }

    std::string baseUrl;
    // The game the network last accepted, sent with later requests; askedGameId may already name
    // another one whose answer is pending.
    std::string gameId;
    bool initialized = false;
    // The latest initialisation asked for, to start again the same way when
    // the network has forgotten the game (its server restarted).
    std::string askedGameId;
    bool askedTestMode = false;
    Listener<AdsInitializationListener> initListener;
    std::map<std::string, std::string> loaded;  // unit -> the ad loaded for it
    std::optional<Showing> showing;
    // Callbacks owed to callers without waiting for the network, run in order at the next
    // FrameStart.
    std::vector<std::function<void()>> queued;
    BannerState banner;
    BannerOptions bannerOptions;  // of the banner's latest show
};

// The system is created on first use in a world, so a new world starts uninitialised and needs its
// base URL set again.
AdsState& State() {
    return *World::Require().EnsureSystem<AdsState>();
}

// Declared early because Forgotten starts an initialisation, whose Post can in turn lead back to
// Forgotten.
void StartInitialization(const std::string& gameId, bool testMode, Listener<AdsInitializationListener> l);

// The network answered that the game is not initialised although it was:
// it lost its state (a restart). The ads loaded from it are gone with it, so
// the client forgets them, counts as not initialised and starts again with
// the latest initialisation's id and listener; a failure of that start goes
// to the listener like any other, whose own retries then apply. The answers
// still on their way see the client not initialised and start nothing more.
void Forgotten() {
    auto& s = State();
    if (!s.initialized) return;
    s.initialized = false;
    s.loaded.clear();
    // `shown` is left alone, so a banner on screen can still be hidden and its hide callback still
    // runs.
    s.banner.loaded = false;
    Log::Warning("The ad network no longer knows game " + s.gameId + "; initialising again");
    StartInitialization(s.askedGameId, s.askedTestMode, s.initListener);
}

// Posts `body` to `path`; `done` gets the answer's JSON or the failure.
void Post(const std::string& path, const Json& body, std::function<void(const Json*, const Failure*)> done) {
    HttpRequest request;
    request.method = "POST";
    request.url = State().baseUrl + path;
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = body.dump();
    request.timeoutSeconds = 10.0;
    request.maxBodyBytes = 64 * 1024;
    NetworkSystem::Require().Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        Failure failure;
        Json answer;
        std::string error;
        // Only a JSON object counts as an answer. An empty body, broken JSON or an array leaves
        // this false, and then even a successful status takes the failure path below.
        bool parsed =
            !response.body.empty() && OutsideInput::ParseJson(response.body, answer, error) && answer.is_object();
        if (response.Ok() && parsed) {
            done(&answer, nullptr);
            return;
        }
        failure.status = response.status;
        failure.connection = response.status == 0;
        // The body comes from outside, so each member's type is checked before it is read;
        // whatever is absent or of another type leaves the kind empty or the message to the
        // fallback.
        if (parsed && answer.contains(field::kError) && answer[field::kError].is_object()) {
            const Json& e = answer[field::kError];
            if (e.contains(field::kKind) && e[field::kKind].is_string())
                failure.kind = contract::ErrorKindNamed(e[field::kKind].get<std::string>());
            if (e.contains(field::kMessage) && e[field::kMessage].is_string())
                failure.message = e[field::kMessage].get<std::string>().substr(0, 200);
        }
        // Runs before `done`, so a listener that reacts to the failure by loading again finds the
        // client uninitialised and is refused locally until the new start succeeds.
        if (failure.kind == contract::ErrorKind::NotInitialized) Forgotten();
        // A 503 without a usable message becomes "the ad network answered 503".
        if (failure.message.empty())
            failure.message = failure.connection
                                  ? "no answer from the ad network: " + response.errorMessage.substr(0, 200)
                              : response.Ok() ? "the ad network's answer is not readable"
                                              : "the ad network answered " + std::to_string(response.status);
        done(nullptr, &failure);
    });
}

// A missing or non-string member gives an empty string, so callers need only test for empty;
// longer text is cut to 64 bytes.
std::string Text(const Json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>().substr(0, 64) : std::string();
}

}  // namespace

void AdsClient::SetBaseUrl(std::string url) {
    State().baseUrl = std::move(url);
}
const std::string& AdsClient::BaseUrl() {
    return State().baseUrl;
}
bool AdsClient::isInitialized() {
    return State().initialized;
}
bool AdsClient::isSupported() {
    return !State().baseUrl.empty();
}
// True as soon as Show accepts a request, before the network has answered.
bool AdsClient::IsShowing() {
    return State().showing.has_value();
}
const BannerState& AdsClient::Banner() {
    return State().banner;
}
void AdsClient::SetVerbose(bool on) {
    g_verbose = on;
}

void AdsClient::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
    auto& s = State();
    // Remembered before the outcome is known, so that Forgotten can repeat the latest request with
    // the same listener.
    s.askedGameId = gameId;
    s.askedTestMode = testMode;
    s.initListener = Listener<AdsInitializationListener>(listener);
    StartInitialization(gameId, testMode, s.initListener);
}

namespace {

// The listener is taken by value and captured, so an answer reaches the listener of its own start
// even if a later Initialize has replaced initListener.
void StartInitialization(const std::string& gameId, bool testMode, Listener<AdsInitializationListener> l) {
    auto& s = State();
    if (!AdsClient::isSupported()) {
        s.queued.push_back([l] {
            if (auto* p = l.Get())
                p->OnInitializationFailed(AdsInitializationError::InternalError, "ads are not supported here");
        });
        return;
    }
    if (g_verbose) Log::Debug("[ads] initialising game " + gameId + (testMode ? " in test mode" : ""));
    Post(contract::kAdsInitializePath, {{field::kGameId, gameId}, {field::kTestMode, testMode}},
         [l, gameId](const Json* ok, const Failure* f) {
             // Looked up afresh, since the answer comes later and the world may have changed since
             // the request.
             auto& st = State();
             if (ok) {
                 // Set before the callback, so OnInitializationComplete may call Load directly.
                 st.initialized = true;
                 st.gameId = gameId;
                 if (auto* p = l.Get()) p->OnInitializationComplete();
                 return;
             }
             // Connection is tested first because its status is 0 and would match nothing else.
             // Without a known kind, 400 gives InvalidArgument, 503 InternalError and 404 Unknown.
             AdsInitializationError kind = f->connection ? AdsInitializationError::NoConnection
                                           : f->kind == contract::ErrorKind::InvalidArgument || f->status == 400
                                               ? AdsInitializationError::InvalidArgument
                                           : f->status >= 500 ? AdsInitializationError::InternalError
                                                              : AdsInitializationError::Unknown;
             if (auto* p = l.Get()) p->OnInitializationFailed(kind, f->message);
         });
}

}  // namespace

void AdsClient::Load(const std::string& adUnitId, AdsLoadListener* listener) {
    auto& s = State();
    Listener<AdsLoadListener> l(listener);
    if (!s.initialized) {
        s.queued.push_back([l, adUnitId] {
            if (auto* p = l.Get())
                p->OnAdFailedToLoad(adUnitId, AdsLoadError::InitializeFailed, "the ads are not initialised");
        });
        return;
    }
    Post(contract::kAdsLoadPath, {{field::kGameId, s.gameId}, {field::kUnitId, adUnitId}},
         [l, adUnitId](const Json* ok, const Failure* f) {
             if (ok) {
                 // An answer marked filled but lacking an ad id counts as no fill, as Show would
                 // have nothing to send.
                 if (ok->value(field::kFilled, false) && !Text(*ok, field::kAdId).empty()) {
                     // Stored before the callback so that OnAdLoaded may call Show at once.
                     // Loading a unit again replaces the ad held for it.
                     State().loaded[adUnitId] = Text(*ok, field::kAdId);
                     if (auto* p = l.Get()) p->OnAdLoaded(adUnitId);
                 } else if (auto* p = l.Get()) {
                     p->OnAdFailedToLoad(adUnitId, AdsLoadError::NoFill, "no ad to show for " + adUnitId);
                 }
                 return;
             }
             // The load errors have no connection value, so no answer is reported as Timeout. The
             // NotInitialized kind is tested before the statuses, so a 400 carrying it gives
             // InitializeFailed.
             AdsLoadError kind = f->connection                                    ? AdsLoadError::Timeout
                                 : f->kind == contract::ErrorKind::NotInitialized ? AdsLoadError::InitializeFailed
                                 : f->status == 404 || f->status == 400           ? AdsLoadError::InvalidArgument
                                 : f->status >= 500                               ? AdsLoadError::InternalError
                                                                                  : AdsLoadError::Unknown;
             if (auto* p = l.Get()) p->OnAdFailedToLoad(adUnitId, kind, f->message);
         });
}

void AdsClient::Show(const std::string& adUnitId, AdsShowListener* listener) {
    auto& s = State();
    Listener<AdsShowListener> l(listener);
    // `s` is used only during this call; the queued function holds its own copies, since it runs
    // after Show has returned.
    auto fail = [&s, l, adUnitId](AdsShowError error, std::string message) {
        s.queued.push_back([l, adUnitId, error, message] {
            if (auto* p = l.Get()) p->OnAdShowFailure(adUnitId, error, message);
        });
    };
    if (!s.initialized) return fail(AdsShowError::NotInitialized, "the ads are not initialised");
    if (s.showing) return fail(AdsShowError::AlreadyShowing, "an ad is on screen already");
    auto it = s.loaded.find(adUnitId);
    if (it == s.loaded.end()) return fail(AdsShowError::NotReady, "no ad loaded for " + adUnitId);
    std::string adId = it->second;
    s.loaded.erase(it);  // an ad is shown once
    // Set before the request goes out, so a second Show is refused while the answer is pending.
    s.showing = Showing{adUnitId, l};
    if (g_verbose) Log::Debug("[ads] show of " + adUnitId + " requested");
    Post(contract::kAdsShowPath, {{field::kGameId, s.gameId}, {field::kUnitId, adUnitId}, {field::kAdId, adId}},
         [adUnitId](const Json* ok, const Failure* f) {
             auto& st = State();
             // The state is the current world's, which may hold no show; the answer is then
             // dropped.
             if (!st.showing) return;
             if (!ok) {
                 // Cleared before the callback, as in FrameStart. The ad was already used up by
                 // Show, so trying the same unit again needs a new Load.
                 Showing failed = std::move(*st.showing);
                 st.showing.reset();
                 AdsShowError kind = f->connection                                    ? AdsShowError::NoConnection
                                     : f->kind == contract::ErrorKind::NotReady       ? AdsShowError::NotReady
                                     : f->kind == contract::ErrorKind::NotInitialized ? AdsShowError::NotInitialized
                                     : f->status == 400 || f->status == 404           ? AdsShowError::InvalidArgument
                                                                                      : AdsShowError::InternalError;
                 if (g_verbose) Log::Debug("[ads] show of " + adUnitId + " failed: " + f->message);
                 if (auto* p = failed.listener.Get()) p->OnAdShowFailure(adUnitId, kind, f->message);
                 return;
             }
             std::string outcome = Text(*ok, field::kOutcome);
             auto duration = OutsideInput::WholeNumber(ok->value(field::kDurationMs, Json()), 0, 120000);
             // The outcome and the click arrive with this answer but are held back until
             // FrameStart ends the show.
             st.showing->state = outcome == contract::kOutcomeCompleted ? AdsShowCompletionState::COMPLETED
                                 : outcome == contract::kOutcomeSkipped ? AdsShowCompletionState::SKIPPED
                                                                        : AdsShowCompletionState::UNKNOWN;
             st.showing->clicked = ok->value(field::kClicked, false) == true;
             st.showing->started = true;
             // Unscaled time keeps the show's length independent of the game's time scale. At 12.5
             // seconds, 15000 ms gives an end time of 27.5; a duration WholeNumber does not accept
             // counts as 0, so the next FrameStart ends the show.
             st.showing->endTime = World::Require().TimeData().unscaledTime + (duration ? *duration : 0) / 1000.0;
             if (g_verbose)
                 Log::Debug("[ads] showing " + adUnitId + " for " + std::to_string(duration ? *duration : 0) + " ms");
             if (auto* p = st.showing->listener.Get()) p->OnAdShowStart(adUnitId);
         });
}

// Only kept locally; the network learns the position with the next ShowBanner.
void AdsClient::SetBannerPosition(BannerPosition position) {
    State().banner.position = position;
    if (g_verbose) Log::Debug("[ads] banner position " + EnumName(position));
}

void AdsClient::LoadBanner(const std::string& adUnitId, BannerLoadOptions options) {
    auto& s = State();
    if (!s.initialized) {
        s.queued.push_back([options] {
            if (options.errorCallback) options.errorCallback("the ads are not initialised");
        });
        return;
    }
    Post(contract::kBannerLoadPath, {{field::kGameId, s.gameId}, {field::kUnitId, adUnitId}},
         [options, adUnitId](const Json* ok, const Failure* f) {
             auto& st = State();
             if (ok) {
                 // One banner is tracked at a time, so loading another unit means ShowBanner no
                 // longer accepts the earlier one.
                 st.banner.unitId = adUnitId;
                 st.banner.loaded = true;
                 if (g_verbose) Log::Debug("[ads] banner " + adUnitId + " loaded");
                 if (options.loadCallback) options.loadCallback();
             } else {
                 if (g_verbose) Log::Debug("[ads] banner " + adUnitId + " failed to load: " + f->message);
                 if (options.errorCallback) options.errorCallback(f->message);
             }
         });
}

void AdsClient::ShowBanner(const std::string& adUnitId, BannerOptions options) {
    auto& s = State();
    // A refusal here is only a log line; none of the callbacks in `options` is queued.
    if (!s.banner.loaded || s.banner.unitId != adUnitId) {
        Log::Warning("Banner " + adUnitId + " is not loaded; nothing is shown");
        return;
    }
    s.banner.shown = true;
    if (g_verbose) Log::Debug("[ads] banner " + adUnitId + " shown at " + EnumName(s.banner.position));
    // The network hears of it too; the banner is on screen whatever it answers.
    Post(contract::kBannerShowPath,
         {{field::kGameId, s.gameId},
          {field::kUnitId, adUnitId},
          {field::kPosition, static_cast<int>(s.banner.position)}},
         [](const Json*, const Failure*) {});
    // Kept so that HideBanner can find the hide callback; a later show replaces it.
    s.bannerOptions = options;
    s.queued.push_back([options] {
        if (options.showCallback) options.showCallback();
    });
}

void AdsClient::HideBanner(bool destroy) {
    auto& s = State();
    bool wasShown = s.banner.shown;
    s.banner.shown = false;
    // Without `destroy` the banner stays loaded and can be shown again without another LoadBanner.
    if (destroy) s.banner.loaded = false;
    // Hiding a banner that is not shown still applies `destroy`, but runs no callback and tells
    // the network nothing.
    if (!wasShown) return;
    if (g_verbose) Log::Debug("[ads] banner " + s.banner.unitId + " hidden");
    // Copies the callback, because another ShowBanner may replace bannerOptions before the queue
    // runs.
    s.queued.push_back([hide = s.bannerOptions.hideCallback] {
        if (hide) hide();
    });
    Post(contract::kBannerHidePath, {{field::kGameId, s.gameId}, {field::kDestroy, destroy}},
         [](const Json*, const Failure*) {});
}

}  // namespace engine
