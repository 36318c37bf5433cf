#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Extensions::Notifications {

// One configured local notification (channel, title, text format, icons,
// delay), sent now or scheduled.
class GameNotification : public engine::Component {
    ENGINE_COMPONENT(GameNotification, engine::Component)

public:
    static void Bind(engine::ClassBuilder<GameNotification>& b);

    // Formats `text` with `args` ({0} is the first) and delivers it 250 ms later.
    void Send(const std::vector<std::string>& args = {});
    // Delivers the unformatted text after `offsetSeconds`.
    void Schedule();

    // "{0}", "{1}" ... take the arguments in order, with an alignment and a
    // standard numeric format ("{0,4}", "{0,-4}", "{0:D3}"); "{{" and "}}"
    // are braces. An item that cannot be filled stays in the text as it is,
    // and the first such is described in `fault` when given.
    static std::string Format(const std::string& format, const std::vector<std::string>& args,
                              std::string* fault = nullptr);

    std::string channel = "default_channel";
    std::string channelName = "Default Channel";
    std::string channelDescription;
    std::string title = "My Title";
    std::string text = "Some description text, bla-bla-bla! This is demo text.";
    std::string largeIcon;
    std::string smallIcon;
    float offsetSeconds = 5.0f;  // delay of Schedule, seconds
};

}  // namespace Extensions::Notifications
