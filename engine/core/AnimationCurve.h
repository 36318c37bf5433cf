#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

// One point of a curve. Tangents are slopes (value units per unit of time):
// `inTangent` shapes the segment arriving at the key, `outTangent` the one leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// A float over time, made of keys joined by cubic Hermite segments. Used for
// fades, speeds over a clip, difficulty ramps and the like.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Outside the key range the curve holds the first/last key's value; an empty
    // curve is 0 everywhere.
    float Evaluate(float time) const;

    int KeyCount() const { return static_cast<int>(keys_.size()); }
    const Keyframe& Key(int index) const { return keys_.at(static_cast<size_t>(index)); }
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // Inserts in time order and returns the key's index. A key at a time that
    // already has one replaces it, so a curve never has two values at one time.
    // The two-argument form gives flat (zero) tangents.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends: eases out of the start value and into the end value.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Reads {"keys":[{"time":t,"value":v,"inTangent":i,"outTangent":o}, ...]}
    // (tangents optional, 0 when missing) or the short form [[t, v], [t, v, in, out], ...].
    // On failure `out` is left untouched and `error` says what is wrong and where.
    static bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error);
    // Always the long form, so a written curve keeps its tangents.
    nlohmann::json ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
