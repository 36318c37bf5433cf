#pragma once

#include "engine/sequencer/TimelineClipAsset.h"
#include "game/story/CustomDialogBehaviour.h"

#include <memory>

// A clip of a dialog track: one line with its colours. Each graph gets a
// copy of the template. Dialog clips blend (ease and cross-fade) and nothing
// more.
//
// Clip fields: "template" ({"dialogText", "textColor", "cloudColor"}); a new
// clip says "" in opaque white on opaque white.
class CustomDialogClip : public engine::TimelineClipAsset {
public:
    CustomDialogClip();

    std::unique_ptr<engine::TimelineBehaviour> CreateBehaviour() const override;
    engine::ClipCapability Capabilities() const override { return engine::ClipCapability::Blending; }

    // Named "template" in the data; the word is taken in C++.
    CustomDialogBehaviour template_;

    template <class V>
    void Visit(V& v) {
        v("template", template_);
    }
};
