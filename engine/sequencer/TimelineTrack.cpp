/*
 * Computes a clip's blend weight and supplies the default mixer.
 */
#include "engine/sequencer/TimelineTrack.h"

namespace engine {

float TimelineClip::WeightAt(double time) const {
    if (!(time >= start) || !(time < End())) return 0.0f;
    double w = 1.0;
    const double in = InRamp();
    if (in > 0.0 && time < start + in) w = (time - start) / in;
    const double out = OutRamp();
    // The lower ramp wins: clip 0 to 4, ramps 3 in and 2 out, time 2.5 gives min(0.83, 0.75).
    if (out > 0.0 && time > End() - out) w = std::min(w, (End() - time) / out);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

std::unique_ptr<TimelineBehaviour> TimelineTrack::CreateMixer() const {
    return std::make_unique<TimelineBehaviour>();
}

}  // namespace engine
