#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

// A developer's screen for trying a web request on the device: fetches an
// address, logs the body, writes it to "data.txt" in the folder above the
// data folder and shows it. Its three elements are interface widgets in the
// scene: the address in an input field (`urlField`; an edit becomes
// `targetUrl`), the last body in a text (`dataText`, the first
// kShownBytes of `recentData`) and the "Resend Request" button
// (`ResendRequest`). Without the widgets the state and handlers work alone.
class WebRequestExample : public engine::Component {
    ENGINE_COMPONENT(WebRequestExample, engine::Component)

public:
    static void Bind(engine::ClassBuilder<WebRequestExample>& b);

    // The configured store page (online.debugRequestUrl of config.json).
    static std::string DEFAULT_URL();
    static constexpr const char* kResendLabel = "Resend Request";
    static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;  // 1 MiB
    // A body can be a megabyte: the text shows its start, cut between characters.
    static constexpr std::size_t kShownBytes = 2000;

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
    engine::Ref<engine::InputField> urlField;
    engine::Ref<engine::Text> dataText;
};
