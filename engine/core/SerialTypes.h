#pragma once

// Scene-data forms of the engine's value types that are not records:
// colours and curves.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Serial.h"

namespace engine {

// A curve kept in the asset catalogue ("curves" in an asset file).
class CurveAsset final : public Asset {
public:
    AnimationCurve curve;
};

bool ReadColor(const Json& j, Color& out, ReadContext& ctx);
bool ReadCurve(const Json& j, AnimationCurve& out, ReadContext& ctx);
// Inline keys: a curve taken from an asset is written as its own copy.
OrderedJson SaveCurve(const AnimationCurve& c, WriteContext& ctx);

template <>
struct Serial<Color> {
    static bool Read(const Json& j, Color& out, ReadContext& ctx) { return ReadColor(j, out, ctx); }
    static void Remap(Color&, RemapContext&) {}
    static OrderedJson Write(const Color& c) {
        return OrderedJson{{"r", double(c.r)}, {"g", double(c.g)}, {"b", double(c.b)}, {"a", double(c.a)}};
    }
    static OrderedJson Save(const Color& c, WriteContext& ctx) {
        const float rgba[4] = {c.r, c.g, c.b, c.a};
        return detail::SaveFloats(rgba, 4, ctx);
    }
};

template <>
struct Serial<AnimationCurve> {
    static bool Read(const Json& j, AnimationCurve& out, ReadContext& ctx) { return ReadCurve(j, out, ctx); }
    static void Remap(AnimationCurve&, RemapContext&) {}
    static OrderedJson Write(const AnimationCurve& c) { return OrderedJson::parse(c.ToJson().dump()); }
    static OrderedJson Save(const AnimationCurve& c, WriteContext& ctx) { return SaveCurve(c, ctx); }
};

}  // namespace engine
