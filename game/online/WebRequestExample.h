#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

// A developer's screen for trying a web request on the device: fetches an
// address, logs the body, writes it to "data.txt" in the folder above the
// data folder and shows it. Headless there is no immediate-mode drawing, so
// the screen's three elements are this component's state and handlers: the
// edited address (`targetUrl`), the last body (`recentData`) and the
// "Resend Request" button (`ResendRequest`).
class WebRequestExample : public engine::Component {
    ENGINE_COMPONENT(WebRequestExample, engine::Component)

public:
    static void Bind(engine::ClassBuilder<WebRequestExample>& b);

    // The configured store page (online.debugRequestUrl of config.json).
    static std::string DEFAULT_URL();
    static constexpr const char* kResendLabel = "Resend Request";
    static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;  // 1 MiB

    void Awake() override;

    // Fetches `url` (http or https, at most 1 MiB) and hands the body to
    // `callback`. An error status still hands over the body that came with
    // it; a transport failure hands over nothing.
    static engine::Routine RequestRoutine(std::string url, std::function<void(const std::string&)> callback = {});
    void ResponseCallback(const std::string& data);
    // The "Resend Request" button: a new request for the current targetUrl.
    void ResendRequest();

    std::string targetUrl;  // empty means DEFAULT_URL()
    std::string recentData;
};
