#pragma once

#include "engine/core/Color.h"
#include "engine/core/SerialTypes.h"
#include "engine/sequencer/TimelineBehaviour.h"

#include <string>

// The data of one dialog clip in a cut-scene's graph: the line and the
// colours of its text and of the cloud behind it. Carries no defaults of its
// own (the clip's template gives them).
class CustomDialogBehaviour : public engine::TimelineBehaviour {
public:
    std::string dialogText;
    engine::Color textColor;
    engine::Color cloudColor;

    template <class V>
    void Visit(V& v) {
        v("dialogText", dialogText);
        v("textColor", textColor);
        v("cloudColor", cloudColor);
    }
};
