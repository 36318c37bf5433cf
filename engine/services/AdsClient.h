#pragma once

#include "engine/core/EnumNames.h"

#include <functional>
#include <string>

namespace engine {

// How the ad network reports why something failed. Names appear in log lines.
enum class AdsInitializationError : int { Unknown = 0, InternalError = 1, InvalidArgument = 2, NoConnection = 3 };
enum class AdsLoadError : int { Unknown = 0, InitializeFailed = 1, InternalError = 2, InvalidArgument = 3, NoFill = 4, Timeout = 5 };
enum class AdsShowError : int {
    Unknown = 0,
    NotInitialized = 1,
    NotReady = 2,
    InvalidArgument = 3,
    NoConnection = 4,
    AlreadyShowing = 5,
    InternalError = 6,
};
// How a full-screen show ended.
enum class AdsShowCompletionState : int { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };
// Banner positions as the scene data numbers them.
enum class BannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6,
};

class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, AdsLoadError error, const std::string& message) = 0;
};

class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void OnAdShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& adUnitId) = 0;
    virtual void OnAdShowClick(const std::string& adUnitId) = 0;
    virtual void OnAdShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
};

// What the banner options hand back.
struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};
struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

// What the client knows of the banner (kept here, not asked of the network).
struct BannerState {
    std::string unitId;
    bool loaded = false;
    bool shown = false;
    BannerPosition position = BannerPosition::BottomCenter;
};

// The ad network client: the services server's /v1/ads endpoints over HTTP.
// Every callback comes later, on the main thread, inside the frame loop
// (never inside the call that asked). A show calls exactly one terminal
// callback, a show failure or a show complete; a full-screen ad stays on
// screen for its duration in unscaled time. A listener that is a component
// is not called once it is destroyed. The state belongs to the current
// world; without a base URL the client reports itself unsupported.
class AdsClient {
public:
    static void SetBaseUrl(std::string url);  // "http://127.0.0.1:PORT"; "" switches ads off
    static const std::string& BaseUrl();

    static bool isInitialized();
    static bool isSupported();
    static void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener);
    static void Load(const std::string& adUnitId, AdsLoadListener* listener);
    static void Show(const std::string& adUnitId, AdsShowListener* listener);

    // Banners.
    static void SetBannerPosition(BannerPosition position);
    static void LoadBanner(const std::string& adUnitId, BannerLoadOptions options);
    static void ShowBanner(const std::string& adUnitId, BannerOptions options);
    static void HideBanner(bool destroy = false);
    static const BannerState& Banner();

    // A full-screen ad is on screen.
    static bool IsShowing();
    // Prints every show, its end and every banner change to the log.
    static void SetVerbose(bool on);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AdsInitializationError, {engine::AdsInitializationError::Unknown, "UNKNOWN"},
                  {engine::AdsInitializationError::InternalError, "INTERNAL_ERROR"},
                  {engine::AdsInitializationError::InvalidArgument, "INVALID_ARGUMENT"},
                  {engine::AdsInitializationError::NoConnection, "NO_CONNECTION"})
ENGINE_ENUM_NAMES(engine::AdsLoadError, {engine::AdsLoadError::Unknown, "UNKNOWN"},
                  {engine::AdsLoadError::InitializeFailed, "INITIALIZE_FAILED"},
                  {engine::AdsLoadError::InternalError, "INTERNAL_ERROR"},
                  {engine::AdsLoadError::InvalidArgument, "INVALID_ARGUMENT"},
                  {engine::AdsLoadError::NoFill, "NO_FILL"}, {engine::AdsLoadError::Timeout, "TIMEOUT"})
ENGINE_ENUM_NAMES(engine::AdsShowError, {engine::AdsShowError::Unknown, "UNKNOWN"},
                  {engine::AdsShowError::NotInitialized, "NOT_INITIALIZED"},
                  {engine::AdsShowError::NotReady, "NOT_READY"},
                  {engine::AdsShowError::InvalidArgument, "INVALID_ARGUMENT"},
                  {engine::AdsShowError::NoConnection, "NO_CONNECTION"},
                  {engine::AdsShowError::AlreadyShowing, "ALREADY_SHOWING"},
                  {engine::AdsShowError::InternalError, "INTERNAL_ERROR"})
ENGINE_ENUM_NAMES(engine::AdsShowCompletionState, {engine::AdsShowCompletionState::SKIPPED, "SKIPPED"},
                  {engine::AdsShowCompletionState::COMPLETED, "COMPLETED"},
                  {engine::AdsShowCompletionState::UNKNOWN, "UNKNOWN"})
ENGINE_ENUM_NAMES(engine::BannerPosition, {engine::BannerPosition::TopLeft, "TopLeft"},
                  {engine::BannerPosition::TopCenter, "TopCenter"}, {engine::BannerPosition::TopRight, "TopRight"},
                  {engine::BannerPosition::BottomLeft, "BottomLeft"},
                  {engine::BannerPosition::BottomCenter, "BottomCenter"},
                  {engine::BannerPosition::BottomRight, "BottomRight"}, {engine::BannerPosition::Center, "Center"})
