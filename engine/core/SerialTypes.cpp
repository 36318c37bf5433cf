/*
 * Turns JSON into colours and curves and writes curves back as JSON, behind the Serial
 * specialisations for those two types. A reader returns true with `out` filled, or puts a reason
 * in the context and returns false, so that its caller can add where it happened. Both readers
 * choose the form by the shape of the JSON. The curve writer has no result flag: its caller learns
 * of a fault from the context.
 */
#include "engine/core/SerialTypes.h"

#include <cstdlib>

namespace engine {

bool ReadColor(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) {
            ctx.Fail("a colour text must be #RRGGBB or #RRGGBBAA");
            return false;
        }
        // strtoul stops quietly at the first character that is no hex digit, so without this check
        // "12G456" would pass with a green of 0.
        for (char ch : s)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) {
                ctx.Fail("a colour text must be #RRGGBB or #RRGGBBAA");
                return false;
            }
        // Pair i starts at character 2 * i: in "FF800040", byte(1) reads "80" as 128 and byte(3)
        // reads "40" as 64.
        auto byte = [&](int i) { return static_cast<std::uint8_t>(std::strtoul(s.substr(i * 2, 2).c_str(), nullptr, 16)); };
        out = Color::FromBytes(byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 255);
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) {
            ctx.Fail("a colour needs 3 or 4 numbers");
            return false;
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string error;
            if (!ReadJsonNumber(j[i], v[i], error)) {
                ctx.Fail("a colour needs numbers: element " + std::to_string(i) + ": " + error);
                return false;
            }
        }
    } else if (j.is_object()) {
        // Read as a record: a member that is missing keeps the value the
        // colour had (a record's own default), not the opaque alpha that a
        // short array gets.
        v[0] = out.r;
        v[1] = out.g;
        v[2] = out.b;
        v[3] = out.a;
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            std::string error;
            if (!ReadJsonNumber(*it, v[i], error)) {
                ctx.Fail(std::string("colour member \"") + names[i] + "\": " + error);
                return false;
            }
        }
    } else {
        ctx.Fail("expected a colour, got " + JsonKindName(j));
        return false;
    }
    // Assigned only after the whole input has been read, so a fault halfway leaves the old colour
    // in place.
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadCurve(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    if (j.is_object() && j.contains("asset")) {
        if (!j["asset"].is_string()) {
            ctx.Fail("\"asset\" must be a name");
            return false;
        }
        auto name = j["asset"].get<std::string>();
        // The cast gives null both for a name that resolves to nothing and for an asset of another
        // kind, so one message covers both.
        auto asset = std::dynamic_pointer_cast<CurveAsset>(ctx.ResolveAsset(name));
        if (!asset) {
            ctx.Fail("no curve asset named \"" + name + "\"");
            return false;
        }
        out = asset->curve;
        return true;
    }
    std::string error;
    if (!AnimationCurve::FromJson(j, out, error)) {
        ctx.Fail(error);
        return false;
    }
    return true;
}

OrderedJson SaveCurve(const AnimationCurve& c, WriteContext& ctx) {
    OrderedJson keys = OrderedJson::array();
    for (const Keyframe& k : c.Keys()) {
        OrderedJson key = OrderedJson::object();
        // A value that cannot be written leaves its fault in the context while the loop goes on;
        // the context keeps the first one.
        key["time"] = detail::SaveFloat(k.time, true, ctx);
        key["value"] = detail::SaveFloat(k.value, true, ctx);
        key["inTangent"] = detail::SaveFloat(k.inTangent, true, ctx);
        key["outTangent"] = detail::SaveFloat(k.outTangent, true, ctx);
        keys.push_back(std::move(key));
    }
    return OrderedJson{{"keys", std::move(keys)}};
}

}  // namespace engine
