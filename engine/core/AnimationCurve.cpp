/*
 * Stores, evaluates, reads and writes curves whose keys stay in time order with no two at one
 * time. The constructor passes its keys through AddKey, which keeps that rule, and the factories
 * and FromJson build their curves through the constructor. Evaluate depends on the rule to find a
 * segment and to divide by its length. FromJson looks for duplicate times itself, because AddKey
 * would quietly replace the earlier key.
 */
#include "engine/core/AnimationCurve.h"

#include "engine/core/ContentJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

bool TimeLess(const Keyframe& key, float time) { return key.time < time; }

// Content numbers must fit a float; NaN cannot come from JSON but huge values can.
bool ReadNumber(const nlohmann::json& j, float& out, std::string& why) { return ReadJsonNumber(j, out, why); }

// The index is the key's place in the JSON list, not its place in time order.
std::string KeyPrefix(size_t index) { return "curve key " + std::to_string(index) + ": "; }

bool ReadLongKey(const nlohmann::json& j, size_t index, Keyframe& key, std::string& error) {
    static const char* const kFields[] = {"time", "value", "inTangent", "outTangent"};
    float* targets[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    // Unknown names are refused before anything is read; otherwise a misspelt tangent would pass
    // as a missing one and turn flat.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find_if(std::begin(kFields), std::end(kFields), [&](const char* f) { return it.key() == f; }) ==
            std::end(kFields)) {
            error = KeyPrefix(index) + "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    // Relies on `kFields` and `targets` having the same order, with the two required fields first.
    // A skipped tangent keeps the 0 that Keyframe starts with.
    for (int f = 0; f < 4; ++f) {
        auto it = j.find(kFields[f]);
        if (it == j.end()) {
            if (f < 2) {  // time and value are required, tangents default to flat
                error = KeyPrefix(index) + "missing \"" + kFields[f] + "\"";
                return false;
            }
            continue;
        }
        if (std::string why; !ReadNumber(*it, *targets[f], why)) {
            error = KeyPrefix(index) + "\"" + kFields[f] + "\": " + why;
            return false;
        }
    }
    return true;
}

bool ReadShortKey(const nlohmann::json& j, size_t index, Keyframe& key, std::string& error) {
    // Three elements are refused too: tangents come as a pair or not at all. With two, the loop
    // below leaves both at 0.
    if (j.size() != 2 && j.size() != 4) {
        error = KeyPrefix(index) + "expected [time, value] or [time, value, inTangent, outTangent], got " + j.dump();
        return false;
    }
    float* targets[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (size_t i = 0; i < j.size(); ++i) {
        if (std::string why; !ReadNumber(j[i], *targets[i], why)) {
            error = KeyPrefix(index) + "element " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Keys may come in any order; of several at one time, the last one wins.
    for (const auto& k : keys) AddKey(k);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // `!(a > b)` rather than `a <= b` so a NaN time lands on the first key, not in a segment.
    if (!(time > keys_.front().time)) return keys_.front().value;
    // Past this line `time` lies strictly between the first and last key, so the search below
    // finds neither begin() nor end(), and both `next` and `next - 1` are valid.
    if (time >= keys_.back().time) return keys_.back().value;

    // Finds the first key later than `time`. With keys at 0, 1 and 2, time 1 gives the key at 2,
    // so the segment starts at 1 with s = 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Above 0, since no two keys share a time.
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // h10 and h11 weigh the leaving and arriving tangents and are 0 at both ends, so the curve
    // passes through its keys whatever the slopes. For keys (0, 0) and (2, 10) with flat tangents,
    // time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 1.5625.
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Written with h00 = 1 - h01, so a flat segment gives exactly its value, not
    // something a rounding step away. Tangents are per unit time; the basis works
    // on the 0..1 segment parameter, hence the factor dt.
    return k0.value + (k1.value - k0.value) * h01 + (h10 * k0.outTangent + h11 * k1.inTangent) * dt;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    // The first key not earlier than the new one: either the key to replace or the place to insert
    // before.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time, TimeLess);
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        // Inserting may reallocate and invalidate `it`, so the returned iterator is kept for the
        // index. Adding time 1 between 0 and 2 returns 1.
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below; the single key holds the end value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With timeStart before timeEnd, both tangents facing the segment equal its slope, which makes
    // the cubic a straight line: (0, 1) to (4, 3) has slope 0.5. The outer tangents are not used,
    // as the curve holds its end values outside.
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    // Equal times leave one key, as the second replaces the first.
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
    // Halfway in time h01 is 0.5, so the value is halfway too.
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

bool AnimationCurve::FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error) {
    const nlohmann::json* list = nullptr;
    bool longForm = json.is_object();
    if (longForm) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != "keys") {
                error = "curve: unknown field \"" + it.key() + "\" (expected only \"keys\")";
                return false;
            }
        }
        auto it = json.find("keys");
        if (it == json.end() || !it->is_array()) {
            error = "curve: \"keys\" must be an array of key objects";
            return false;
        }
        list = &*it;
    } else if (json.is_array()) {
        list = &json;
    } else {
        error = std::string("curve: expected {\"keys\": [...]} or [[time, value], ...], got ") + json.type_name();
        return false;
    }

    // Keys are gathered in a local list and `out` is assigned only after every check has passed.
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        Keyframe key;
        if (longForm) {
            if (!item.is_object()) {
                error = KeyPrefix(i) + "expected an object with \"time\" and \"value\", got " + item.dump();
                return false;
            }
            if (!ReadLongKey(item, i, key, error)) return false;
        } else {
            if (!item.is_array()) {
                error = KeyPrefix(i) + "expected [time, value], got " + item.dump();
                return false;
            }
            if (!ReadShortKey(item, i, key, error)) return false;
        }
        keys.push_back(key);
    }

    // Content may list keys in any order, but two values at one time is a mistake
    // the author should hear about rather than have one silently dropped.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indexes are sorted instead of keys, so the error can name places in the content. Equal times
    // become neighbours, and comparing adjacent pairs is enough: times 2, 0, 2 sort to indexes 1,
    // 0, 2 and report keys 0 and 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (keys[order[i]].time == keys[order[i - 1]].time) {
            error = "curve keys " + std::to_string(std::min(order[i - 1], order[i])) + " and " +
                    std::to_string(std::max(order[i - 1], order[i])) + " have the same time " +
                    nlohmann::json(keys[order[i]].time).dump();
            return false;
        }
    }

    out = AnimationCurve(std::move(keys));
    return true;
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& k : keys_) {
        // The JSON library turns a braced list of pairs that each start with a string into an
        // object, so this appends one object with four fields, not nested arrays.
        list.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    }
    return {{"keys", std::move(list)}};
}

}  // namespace engine
