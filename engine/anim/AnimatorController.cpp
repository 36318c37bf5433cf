/*
 * Reads an animator controller from JSON into plain descriptions and offers the lookups that turn
 * names or hashes into indices. Parse turns text into JSON and hands it to FromJson, which reads
 * the parameters first, then each layer through ReadLayer, which reads its states before the
 * transitions between them. That order matters because conditions, speed parameters and
 * destinations are stored as indices into lists that must already be complete. The helpers share
 * one Reader, which holds on to the first fault; many calls ignore its return value and rely on a
 * later Ok() to stop the load.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

using nlohmann::json;

// This is 32-bit FNV-1a: xor the byte in, then multiply, with unsigned arithmetic wrapping modulo
// 2^32. "a" gives 0xE40C292C, which as an int is -468965076, so a negative hash is normal and
// can't serve as a "not found" mark. Changing any of this changes every id that was computed or
// stored from a name.
int AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// An info that refers to no state has a null pointer here. The static string lets the function
// still return a reference that outlives the call.
const std::string& AnimatorStateInfo::Name() const {
    static const std::string none;
    return name ? *name : none;
}

const std::string& AnimatorStateInfo::Tag() const {
    static const std::string none;
    return tag ? *tag : none;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return int(i);
    }
    return -1;
}

// Returns the first parameter in list order with this hash, or -1. Callers must test for -1 before
// indexing parameters.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) return int(i);
    }
    return -1;
}

// An out-of-range layer gives the same -1 as an unknown state, so callers need not check the layer
// beforehand.
int AnimatorController::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return int(i);
    }
    return -1;
}

// Accepts either form of id: the hash of "Run" or that of "Base.Run" finds the state Run in a
// layer named Base. The first match in state order wins.
int AnimatorController::FindStateByHash(int layer, int hash) const {
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
    }
    return -1;
}

namespace {

// A small strict reader: every fault names where it was found.
class Reader {
public:
    // The caller's string doubles as the status, so it must be empty when reading starts.
    explicit Reader(std::string& error) : error_(error) {}

    // Keeps only the first message, since later faults often follow from it. Returning false lets
    // callers write "return r.Fail(...)".
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }

    // Rejecting unknown members turns a misspelt key into an error; otherwise the setting would
    // quietly keep its default.
    bool Members(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return Fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool known =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* name) { return it.key() == name; });
            if (!known) return Fail(where, "unknown member \"" + it.key() + "\"");
        }
        return true;
    }

    // As in the three readers below, a missing key is no fault and leaves out untouched, so
    // whatever the caller put there beforehand acts as the default.
    bool Number(const json& j, const char* key, float& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        std::string error;
        if (!ReadJsonNumber(*it, out, error)) return Fail(where, std::string("\"") + key + "\": " + error);
        return true;
    }
    bool Integer(const json& j, const char* key, int& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        std::string error;
        if (!ReadJsonNumber(*it, out, error)) return Fail(where, std::string("\"") + key + "\": " + error);
        return true;
    }
    bool Bool(const json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return Fail(where, std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool String(const json& j, const char* key, std::string& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return Fail(where, std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        return true;
    }
    // Null means either that the key is missing or that it holds something else than an array.
    // Only the second records a fault, so callers tell them apart through Ok().
    const json* Array(const json& j, const char* key, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Fail(where, std::string("\"") + key + "\" must be an array");
            return nullptr;
        }
        return &*it;
    }
    bool Ok() const { return error_.empty(); }

private:
    std::string& error_;
};

// Matches the exact spelling, case included; on failure out keeps its old value.
bool ParseParameterType(const std::string& text, AnimatorControllerParameterType& out) {
    static const std::pair<const char*, AnimatorControllerParameterType> names[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger},
    };
    for (const auto& [name, type] : names) {
        if (text == name) {
            out = type;
            return true;
        }
    }
    return false;
}

bool ParseConditionMode(const std::string& text, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : names) {
        if (text == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

// Reads one transition. The parameters in c must be complete, and layerStates must be the array
// whose states ReadLayer has already checked: value() throws when a "name" is not a string, and an
// index into the array has to equal the index into layer.states.
bool ReadTransition(Reader& r, const json& j, const AnimatorController& c, const json& layerStates,
                    AnimatorTransitionDesc& t, const std::string& where, bool fromAny) {
    if (!r.Members(j, where,
                   {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                    "canTransitionToSelf"})) {
        return false;
    }
    std::string to;
    r.String(j, "to", to, where);
    // A "to" of the wrong type also ends up here as an empty string, but the message already
    // recorded by String is the one that is kept.
    if (to.empty()) return r.Fail(where, "a transition needs \"to\"");
    for (std::size_t i = 0; i < layerStates.size(); ++i) {
        if (layerStates[i].value("name", std::string()) == to) t.destination = int(i);
    }
    // Relies on the destination starting out negative; the loop sets it only when a name matches.
    if (t.destination < 0) return r.Fail(where, "no state named \"" + to + "\"");
    r.Bool(j, "hasExitTime", t.hasExitTime, where);
    r.Number(j, "exitTime", t.exitTime, where);
    r.Number(j, "duration", t.duration, where);
    r.Bool(j, "fixedDuration", t.hasFixedDuration, where);
    r.Number(j, "offset", t.offset, where);
    // Only transitions from any state may carry this key; elsewhere it is an error even when its
    // value is false.
    if (fromAny) {
        r.Bool(j, "canTransitionToSelf", t.canTransitionToSelf, where);
    } else if (j.contains("canTransitionToSelf")) {
        return r.Fail(where, "\"canTransitionToSelf\" belongs to transitions from any state");
    }
    // A negative duration is accepted and treated as none: -0.5 becomes 0.
    t.duration = std::max(t.duration, 0.0f);
    if (const json* conds = r.Array(j, "conditions", where)) {
        for (std::size_t i = 0; i < conds->size(); ++i) {
            const json& cj = (*conds)[i];
            const std::string cw = where + ": condition " + std::to_string(i);
            if (!r.Members(cj, cw, {"parameter", "mode", "threshold"})) return false;
            AnimatorConditionDesc cond;
            // With "If" as the default mode, {"parameter": "Jump"} is a whole condition for a Bool
            // or Trigger. Int and Float parameters must name a mode.
            std::string param, mode = "If";
            r.String(cj, "parameter", param, cw);
            r.String(cj, "mode", mode, cw);
            r.Number(cj, "threshold", cond.threshold, cw);
            cond.parameter = c.FindParameter(param);
            // Also catches a missing "parameter": the name is then empty, and FromJson lets no
            // parameter have an empty name.
            if (cond.parameter < 0) return r.Fail(cw, "no parameter named \"" + param + "\"");
            if (!ParseConditionMode(mode, cond.mode)) return r.Fail(cw, "unknown mode \"" + mode + "\"");
            const auto type = c.parameters[cond.parameter].type;
            const bool flag =
                type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
            const bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            // Flags go with If and IfNot, numbers with the comparisons. A Bool with Greater gives
            // true against false, an Int with If gives false against true, and both are refused.
            if (flag != flagMode) {
                return r.Fail(cw, std::string("mode ") + EnumName(cond.mode) + " does not fit the " +
                                      EnumName(type) + " parameter \"" + param + "\"");
            }
            // This leaves a Float with Greater and Less, while an Int may use all four
            // comparisons.
            if (type == AnimatorControllerParameterType::Float &&
                (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual)) {
                return r.Fail(cw, "a Float parameter is compared with Greater or Less only");
            }
            if (type == AnimatorControllerParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot) {
                return r.Fail(cw, "a Trigger is tested with If only");
            }
            t.conditions.push_back(cond);
        }
    }
    // Picks up the faults of the reads above whose results were ignored, such as a "duration" that
    // is not a number.
    return r.Ok();
}

// Reads a layer in two passes, states and then transitions, so that a transition may point to a
// state further down. "parameters" is allowed here because the form without "layers" passes the
// whole controller through this function; FromJson has already read them.
bool ReadLayer(Reader& r, const json& j, AnimatorController& c, AnimatorLayerDesc& layer, const std::string& where) {
    if (!r.Members(j, where, {"name", "defaultState", "states", "anyStateTransitions", "parameters"})) return false;
    r.String(j, "name", layer.name, where);
    const json* states = r.Array(j, "states", where);
    // Guarantees a non-empty list, which the use of front() for the default state depends on.
    if (!states || states->empty()) return r.Fail(where, "a layer needs at least one state");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& sj = (*states)[i];
        AnimatorStateDesc s;
        // Faults are reported by index until the name is known, then by name.
        std::string sw = where + ": state " + std::to_string(i);
        if (!r.Members(sj, sw,
                       {"name", "clip", "length", "loop", "speed", "speedParameter", "tag", "events", "behaviours",
                        "transitions"})) {
            return false;
        }
        r.String(sj, "name", s.name, sw);
        if (s.name.empty()) return r.Fail(sw, "a state needs a name");
        sw = where + ": state \"" + s.name + "\"";
        for (const auto& other : layer.states) {
            if (other.name == s.name) return r.Fail(sw, "two states have this name");
        }
        // Set before the read, so a state without "clip" uses its own name as the clip name.
        s.clip = s.name;
        r.String(sj, "clip", s.clip, sw);
        r.Number(sj, "length", s.length, sw);
        // Written as a negation so that a NaN would be refused too.
        if (!(s.length > 0.0f)) return r.Fail(sw, "\"length\" must be above 0 seconds");
        r.Bool(sj, "loop", s.loop, sw);
        r.Number(sj, "speed", s.speed, sw);
        std::string speedParam;
        r.String(sj, "speedParameter", speedParam, sw);
        if (!speedParam.empty()) {
            s.speedParameter = c.FindParameter(speedParam);
            // The test for -1 has to come first, as it keeps the index on the right from being
            // used when the name is unknown.
            if (s.speedParameter < 0 || c.parameters[s.speedParameter].type != AnimatorControllerParameterType::Float) {
                return r.Fail(sw, "\"speedParameter\" must name a Float parameter");
            }
        }
        r.String(sj, "tag", s.tag, sw);
        s.nameHash = AnimatorStringToHash(s.name);
        // Needs the layer's name, which is why that is read before the states.
        s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
        s.tagHash = AnimatorStringToHash(s.tag);
        if (const json* events = r.Array(sj, "events", sw)) {
            for (std::size_t e = 0; e < events->size(); ++e) {
                const json& ej = (*events)[e];
                const std::string ew = sw + ": event " + std::to_string(e);
                if (!r.Members(ej, ew, {"time", "function", "float", "int", "string"})) return false;
                AnimationEventDesc ev;
                r.Number(ej, "time", ev.time, ew);
                r.String(ej, "function", ev.functionName, ew);
                r.Number(ej, "float", ev.floatParameter, ew);
                r.Integer(ej, "int", ev.intParameter, ew);
                r.String(ej, "string", ev.stringParameter, ew);
                if (ev.functionName.empty()) return r.Fail(ew, "an event needs a \"function\"");
                // Both ends count as inside: with a length of 1.5, times 0 and 1.5 pass and 1.6
                // fails.
                if (ev.time < 0.0f || ev.time > s.length) return r.Fail(ew, "\"time\" lies outside the clip");
                s.events.push_back(ev);
            }
            // Puts events in time order whatever their order in the data. The sort is stable, so
            // events at the same time keep their written order: 0.5 (A), 0.2 (B), 0.5 (C) becomes
            // B, A, C.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimationEventDesc& a, const AnimationEventDesc& b) { return a.time < b.time; });
        }
        if (const json* behaviours = r.Array(sj, "behaviours", sw)) {
            for (std::size_t b = 0; b < behaviours->size(); ++b) {
                const json& bj = (*behaviours)[b];
                const std::string bw = sw + ": behaviour " + std::to_string(b);
                if (!r.Members(bj, bw, {"type", "fields"})) return false;
                AnimatorBehaviourDesc bd;
                r.String(bj, "type", bd.type, bw);
                if (bd.type.empty()) return r.Fail(bw, "a behaviour needs a \"type\"");
                // The fields are carried along as raw JSON and the type is not looked up here. An
                // unknown type shows up only when Animator creates the behaviours.
                if (bj.contains("fields")) {
                    if (!bj["fields"].is_object()) return r.Fail(bw, "\"fields\" must be an object");
                    bd.fields = bj["fields"];
                }
                s.behaviours.push_back(std::move(bd));
            }
        }
        // Stops before a faulty state is stored. Each stored state therefore sits at the same
        // index as in the JSON array, which the second pass relies on.
        if (!r.Ok()) return false;
        layer.states.push_back(std::move(s));
    }
    // Transitions once every state of the layer is known.
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string sw = where + ": state \"" + layer.states[i].name + "\"";
        if (const json* ts = r.Array((*states)[i], "transitions", sw)) {
            for (std::size_t k = 0; k < ts->size(); ++k) {
                AnimatorTransitionDesc t;
                if (!ReadTransition(r, (*ts)[k], c, *states, t, sw + ": transition " + std::to_string(k), false))
                    return false;
                layer.states[i].transitions.push_back(std::move(t));
            }
        }
    }
    if (const json* ts = r.Array(j, "anyStateTransitions", where)) {
        for (std::size_t k = 0; k < ts->size(); ++k) {
            AnimatorTransitionDesc t;
            if (!ReadTransition(r, (*ts)[k], c, *states, t, where + ": any-state transition " + std::to_string(k),
                                true)) {
                return false;
            }
            layer.anyStateTransitions.push_back(std::move(t));
        }
    }
    // Without "defaultState" the first state is used. The name is then turned into an index, and
    // the -1 set below survives only if nothing matches: with Idle and Run, "Run" gives 1 and
    // "Walk" is an error.
    std::string def = layer.states.front().name;
    r.String(j, "defaultState", def, where);
    layer.defaultState = -1;
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == def) layer.defaultState = int(i);
    }
    if (layer.defaultState < 0) return r.Fail(where, "no state named \"" + def + "\" for \"defaultState\"");
    return r.Ok();
}

}  // namespace

// Replaces out entirely. On failure it may hold the part read so far, so use it only when this
// returns true.
bool AnimatorController::FromJson(const json& data, AnimatorController& out, std::string& error) {
    // A message left from an earlier call would make Ok() false from the start and keep Fail from
    // recording the real fault.
    error.clear();
    Reader r(error);
    out = AnimatorController{};
    if (!data.is_object()) return r.Fail("controller", "expected an object");
    if (const json* params = r.Array(data, "parameters", "controller")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& pj = (*params)[i];
            const std::string pw = "parameter " + std::to_string(i);
            if (!r.Members(pj, pw, {"name", "type", "default"})) return false;
            AnimatorParameterDesc p;
            // A parameter without "type" is a Float.
            std::string type = "Float";
            r.String(pj, "name", p.name, pw);
            r.String(pj, "type", type, pw);
            if (p.name.empty()) return r.Fail(pw, "a parameter needs a name");
            // Names must be unique because the lookups return the first match, so a second
            // parameter of the same name could never be reached by it.
            if (out.FindParameter(p.name) >= 0) return r.Fail(pw, "two parameters are named \"" + p.name + "\"");
            if (!ParseParameterType(type, p.type)) return r.Fail(pw, "unknown type \"" + type + "\"");
            if (pj.contains("default")) {
                const json& d = pj["default"];
                // The kind of JSON value expected depends on the type, so the type has to be
                // parsed first. A Trigger may start out as true.
                switch (p.type) {
                    case AnimatorControllerParameterType::Float:
                        if (std::string error; !ReadJsonNumber(d, p.defaultFloat, error))
                            return r.Fail(pw, "the default of a Float: " + error);
                        break;
                    case AnimatorControllerParameterType::Int:
                        if (std::string error; !ReadJsonNumber(d, p.defaultInt, error))
                            return r.Fail(pw, "the default of an Int: " + error);
                        break;
                    case AnimatorControllerParameterType::Bool:
                    case AnimatorControllerParameterType::Trigger:
                        if (!d.is_boolean()) return r.Fail(pw, "the default of a Bool or Trigger is true or false");
                        p.defaultBool = d.get<bool>();
                        break;
                }
            }
            p.hash = AnimatorStringToHash(p.name);
            out.parameters.push_back(std::move(p));
        }
    }
    // Two layouts are accepted: a "layers" array, or a single layer written straight into the
    // controller object. With "layers" present, keys such as "states" at the top level are
    // refused.
    if (data.contains("layers")) {
        if (!r.Members(data, "controller", {"name", "parameters", "layers"})) return false;
        const json* layers = r.Array(data, "layers", "controller");
        if (!layers || layers->empty()) return r.Fail("controller", "\"layers\" needs at least one layer");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            AnimatorLayerDesc layer;
            if (!ReadLayer(r, (*layers)[i], out, layer, "layer " + std::to_string(i))) return false;
            out.layers.push_back(std::move(layer));
        }
    } else {
        // Works on a copy so that "name" can be removed: in this layout it names the controller,
        // and ReadLayer would take it as the layer's name and build it into the full path hashes.
        json layer = data;
        layer.erase("name");
        AnimatorLayerDesc desc;
        if (!ReadLayer(r, layer, out, desc, "layer 0")) return false;
        out.layers.push_back(std::move(desc));
    }
    r.String(data, "name", out.name, "controller");
    return r.Ok();
}

// Returns null with error set on any fault; on success error is empty, because FromJson clears it.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which is tested next.
    const json data = json::parse(text, nullptr, false);
    if (data.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    if (!FromJson(data, *controller, error)) return nullptr;
    return controller;
}

}  // namespace engine
