#pragma once

#include <memory>
#include <vector>

#include "engine/sequencer/TimelineBehaviour.h"

namespace engine {

// A node of a director's graph as its behaviour sees it: a clip (no inputs;
// its time is seconds into the clip) or a track's mixer (one input per clip
// of the track, in clip order, each with this frame's weight; its time is the
// timeline's).
class TimelineNode {
public:
    int InputCount() const { return static_cast<int>(inputs_.size()); }
    // 0 for an index that is not an input.
    float InputWeight(int index) const {
        return index >= 0 && index < InputCount() ? weights_[std::size_t(index)] : 0.0f;
    }
    const TimelineNode* Input(int index) const {
        return index >= 0 && index < InputCount() ? inputs_[std::size_t(index)] : nullptr;
    }
    // The behaviour of an input when it is a T; none otherwise.
    template <class T>
    T* InputBehaviour(int index) const {
        const TimelineNode* input = Input(index);
        return input ? dynamic_cast<T*>(input->behaviour_.get()) : nullptr;
    }
    TimelineBehaviour* Behaviour() const { return behaviour_.get(); }
    double Time() const { return time_; }          // seconds
    double Duration() const { return duration_; }  // seconds

private:
    friend class TimelineGraph;
    std::unique_ptr<TimelineBehaviour> behaviour_;
    std::vector<TimelineNode*> inputs_;
    std::vector<float> weights_;
    double time_ = 0.0;
    double duration_ = 0.0;
};

}  // namespace engine
