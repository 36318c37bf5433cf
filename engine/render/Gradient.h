#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::White();  // alpha ignored: alpha has keys of its own
    float time = 0.0f;             // 0..1 along the gradient

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1 along the gradient

    template <class V>
    void Visit(V& v) {
        v("alpha", alpha);
        v("time", time);
    }
};

// A colour over 0..1 made of colour keys and alpha keys, each blended
// linearly between neighbouring keys and held beyond the first and last.
// Keys are kept in the order given; evaluation takes them sorted by time.
// Without colour keys the colour is white, without alpha keys the alpha is 1.
//
// Scene data: {"colorKeys": [{"color": [r, g, b], "time": 0}, ...],
//              "alphaKeys": [{"alpha": 1, "time": 0}, ...]}
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }
    Color Evaluate(float time) const;

    bool operator==(const Gradient& other) const;

    template <class V>
    void Visit(V& v) {
        v("colorKeys", colorKeys);
        v("alphaKeys", alphaKeys);
    }
};

}  // namespace engine
