/*
 * Evaluates a gradient by finding the nearest key on either side of a time and blending between
 * them, separately for colour and alpha. One template, Sample, serves both key lists, with small
 * functions to read and mix the values.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The value at t of keys (time, value) blended linearly, held beyond the
// ends; keys need not be sorted.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, Get get, Mix mix) {
    // Needs at least one key, which Evaluate checks. Of keys sharing a time, `below` takes the
    // last and `above` the first, so two keys at 0.5 make a hard step: the first ends the blend
    // before it, the second holds from 0.5 on.
    const Key* below = nullptr;
    const Key* above = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return get(*above);
    if (!above || above == below || above->time <= below->time) return get(*below);
    return mix(get(*below), get(*above), (t - below->time) / (above->time - below->time));
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    // NaN and both infinities read as the start of the gradient.
    const float t = std::isfinite(time) ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
    Color c = Color::White();
    if (!colorKeys.empty())
        c = Sample(
            colorKeys, t, [](const GradientColorKey& k) { return k.color; },
            [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
    c.a = alphaKeys.empty() ? 1.0f
                            : Sample(
                                  alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; },
                                  [](float a, float b, float f) { return a + (b - a) * f; });
    return c;
}

// Compares keys in stored order, so the same keys listed differently are unequal.
bool Gradient::operator==(const Gradient& other) const {
    auto sameColors = std::equal(colorKeys.begin(), colorKeys.end(), other.colorKeys.begin(), other.colorKeys.end(),
                                 [](const auto& a, const auto& b) { return a.color == b.color && a.time == b.time; });
    auto sameAlphas = std::equal(alphaKeys.begin(), alphaKeys.end(), other.alphaKeys.begin(), other.alphaKeys.end(),
                                 [](const auto& a, const auto& b) { return a.alpha == b.alpha && a.time == b.time; });
    return sameColors && sameAlphas;
}

}  // namespace engine
