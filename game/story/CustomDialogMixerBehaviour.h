#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/sequencer/TimelineBehaviour.h"
#include "game/story/DialogDisplay.h"

#include <string>

// The mixer of one dialog track. Every evaluated frame it shows, on the
// bubble bound to the track, the line of the clip that weighs most (upper
// case; the earlier clip on a tie; the bubble's own text when no clip has
// weight) and blends the clips' colours by weight over the bubble's own.
// It remembers the bubble's colours and text when it first binds to it, and
// puts them back when the binding moves to another object or none, and when
// the graph is torn down.
class CustomDialogMixerBehaviour : public engine::TimelineBehaviour {
public:
    void OnFrame(const engine::TimelineNode& node, const engine::TimelineFrame& frame,
                 engine::Object* binding) override;
    void OnGraphTeardown(const engine::TimelineNode& node) override;

private:
    void SetDefaults(DialogDisplay* display);
    void RestoreDefaults();

    engine::Color defaultTextColor;
    engine::Color defaultCloudColor;
    std::string defaultText;
    engine::Ref<DialogDisplay> trackBinding;

    // The last line shown and its upper case, so a held line is not
    // upper-cased again every frame.
    std::string shownLine_;
    std::string shownUpper_;
    bool shownValid_ = false;
};
