#include "server/FaultScript.h"

#include "server/AdNetwork.h"

#include <fstream>
#include <sstream>

#include "server/Validation.h"

namespace server {

const char* FaultActionName(FaultAction action) {
    switch (action) {
        case FaultAction::None: return "none";
        case FaultAction::Error: return "error";
        case FaultAction::Drop: return "drop";
        case FaultAction::Hang: return "hang";
    }
    return "unknown";
}

namespace {

int ReadInt(const nlohmann::json& rule, const char* key, int fallback, int min, int max, const std::string& where) {
    if (!rule.contains(key)) return fallback;
    const auto& value = rule.at(key);
    if (!value.is_number_integer()) throw ServicesError(where + ": \"" + key + "\" must be a whole number");
    auto n = value.get<std::int64_t>();
    if (n < min || n > max) {
        throw ServicesError(where + ": \"" + key + "\" must lie in " + std::to_string(min) + " to " +
                            std::to_string(max));
    }
    return static_cast<int>(n);
}

bool ReadBool(const nlohmann::json& rule, const char* key, const std::string& where) {
    if (!rule.contains(key)) return false;
    if (!rule.at(key).is_boolean()) throw ServicesError(where + ": \"" + key + "\" must be true or false");
    return rule.at(key).get<bool>();
}

}  // namespace

FaultScript FaultScript::FromJson(const nlohmann::json& script) {
    if (!script.is_object()) throw ServicesError("fault script: must be an object");
    static const char* kKnown[] = {"offline", "rules", "ads", "comment"};
    for (const auto& [key, value] : script.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || key == k;
        if (!known) throw ServicesError("fault script: unknown member \"" + key + "\"");
    }
    FaultScript result;
    result.offline = ReadBool(script, "offline", "fault script");
    if (script.contains("ads")) {
        AdNetwork::CheckScript(script.at("ads"));
        result.ads = script.at("ads");
    }
    if (!script.contains("rules")) return result;
    const auto& rules = script.at("rules");
    if (!rules.is_array()) throw ServicesError("fault script: \"rules\" must be an array");
    if (rules.size() > 256) throw ServicesError("fault script: more than 256 rules");
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto& r = rules[i];
        std::string where = "fault script rule " + std::to_string(i);
        if (!r.is_object()) throw ServicesError(where + ": must be an object");
        static const char* kRuleKeys[] = {"method", "path", "delayMs", "status", "drop",
                                          "hang",   "hangMs", "every", "times", "comment"};
        for (const auto& [key, value] : r.items()) {
            bool known = false;
            for (const char* k : kRuleKeys) known = known || key == k;
            if (!known) throw ServicesError(where + ": unknown member \"" + key + "\"");
        }
        FaultRule rule;
        if (r.contains("method")) {
            if (!r.at("method").is_string()) throw ServicesError(where + ": \"method\" must be a text");
            rule.method = r.at("method").get<std::string>();
            static const char* kMethods[] = {"*", "GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"};
            bool known = false;
            for (const char* m : kMethods) known = known || rule.method == m;
            if (!known) throw ServicesError(where + ": unknown method \"" + rule.method + "\"");
        }
        if (r.contains("path")) {
            if (!r.at("path").is_string()) throw ServicesError(where + ": \"path\" must be a text");
            rule.path = r.at("path").get<std::string>();
            if (rule.path.empty() || rule.path.size() > 512 || (rule.path[0] != '/' && rule.path[0] != '*')) {
                throw ServicesError(where + ": \"path\" must start with '/' or '*'");
            }
        }
        rule.delayMs = ReadInt(r, "delayMs", 0, 0, 60000, where);
        rule.every = ReadInt(r, "every", 1, 1, 1000000, where);
        rule.times = ReadInt(r, "times", -1, -1, 1000000, where);
        rule.hangMs = ReadInt(r, "hangMs", 30000, 1, 600000, where);
        int outcomes = 0;
        if (r.contains("status")) {
            rule.status = ReadInt(r, "status", 0, 400, 599, where);
            rule.action = FaultAction::Error;
            ++outcomes;
        }
        if (ReadBool(r, "drop", where)) {
            rule.action = FaultAction::Drop;
            ++outcomes;
        }
        if (ReadBool(r, "hang", where)) {
            rule.action = FaultAction::Hang;
            ++outcomes;
        }
        if (outcomes > 1) throw ServicesError(where + ": give at most one of \"status\", \"drop\" and \"hang\"");
        if (outcomes == 0 && rule.delayMs == 0) throw ServicesError(where + ": does nothing");
        result.rules.push_back(std::move(rule));
    }
    return result;
}

FaultScript FaultScript::FromFile(const std::filesystem::path& file) {
    try {
        return FromJson(LoadJsonFile(file));
    } catch (const ServicesError& e) {
        throw ServicesError(file.string() + ": " + e.what());
    }
}

FaultScript FaultScript::Offline() {
    FaultScript script;
    script.offline = true;
    return script;
}

bool FaultScript::PathMatches(std::string_view pattern, std::string_view path) {
    // Iterative glob with one back-track point: linear in practice, never recursive.
    std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p, ++s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

FaultDecision FaultScript::Decide(std::string_view method, std::string_view path) {
    FaultDecision decision;
    if (offline) {
        decision.action = FaultAction::Drop;
        decision.offline = true;
        return decision;
    }
    for (auto& rule : rules) {
        if (rule.method != "*" && rule.method != method) continue;
        if (!PathMatches(rule.path, path)) continue;
        if (rule.times >= 0 && rule.applied >= rule.times) continue;
        ++rule.matched;
        if (rule.matched % rule.every != 0) continue;
        ++rule.applied;
        decision.action = rule.action;
        decision.delayMs = rule.delayMs;
        decision.status = rule.status;
        decision.hangMs = rule.hangMs;
        return decision;
    }
    return decision;
}

nlohmann::json LoadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServicesError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    if (body.size() > 4 * 1024 * 1024) throw ServicesError(file.string() + ": larger than 4 MiB");
    if (Validation::JsonDepth(body) > 32) throw ServicesError(file.string() + ": nested too deeply");
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) throw ServicesError(file.string() + ": not valid JSON");
    return json;
}

}  // namespace server
