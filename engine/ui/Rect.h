/*
 * Stores one corner and a size and computes the other edges on demand, so changing `x` moves the
 * rectangle without resizing it.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Does not sort the corners: swapped ones give a negative size, and Contains then finds no
    // point inside.
    static Rect MinMax(const glm::vec2& min, const glm::vec2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }

    // Edges included.
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    // Exact float comparison, so rectangles reached by different arithmetic can differ by
    // rounding.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
