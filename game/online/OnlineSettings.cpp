/*
 * Reads the "online" section of the content folder's config.json over built-in defaults, once per
 * world. Current finds and parses the file, and Apply checks each key on its own and writes only
 * the valid ones into the settings. Faults come back as text, so Apply itself logs nothing and
 * Current adds the file's path. A bad key therefore costs only its own setting.
 */
#include "game/online/OnlineSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/UrlPolicy.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/services/GameServices.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Kept in the world's slots, so each world has its own settings. loaded means that reading was
// attempted, not that it succeeded.
struct Slot {
    bool loaded = false;
    OnlineSettings settings;
};

// An address the game may request: the URL policy's rule, which already
// means https except to this machine. "${services}" at the start names the
// game services' base; while they are off it is no address at all, which the
// components read as being offline.
std::optional<std::string> RequestableUrl(const engine::Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& raw = value.get_ref<const std::string&>();
    std::string url = engine::GameServices::ExpandUrl(raw);
    // A non-empty text that expands to nothing is accepted as an empty address, ahead of the
    // policy check, so services being off is not reported as a fault.
    if (url.empty() && !raw.empty()) return url;
    if (!engine::UrlPolicy::Check(url).allowed) return std::nullopt;
    return url;
}

// A letter first, then letters, digits, '+', '-' or '.', 32 characters at most: "my-app" passes,
// "2go" does not. The casts to unsigned char matter because the ctype functions are undefined for
// negative values.
bool SchemeName(const std::string& s) {
    if (s.empty() || s.size() > 32 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

std::vector<std::string> OnlineSettings::Apply(const engine::Json& config, OnlineSettings& settings) {
    std::vector<std::string> faults;
    auto online = config.find("online");
    if (online == config.end()) return faults;
    if (!online->is_object()) {
        faults.push_back("online must be an object");
        return faults;
    }
    if (auto s = online->find("storeSchemes"); s != online->end()) {
        // Collected in a local list, so one bad entry rejects the whole list and leaves the old
        // one intact: ["market", 5] changes nothing. A valid list replaces the old one, and an
        // empty array clears it.
        std::vector<std::string> schemes;
        bool ok = s->is_array();
        if (ok)
            for (const auto& e : *s) {
                if (!e.is_string() || !SchemeName(e.get<std::string>())) {
                    ok = false;
                    break;
                }
                std::string name = e.get<std::string>();
                // URI schemes ignore case, so they are stored in lower case: "Market" becomes
                // "market".
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                schemes.push_back(std::move(name));
            }
        if (ok)
            settings.storeSchemes = std::move(schemes);
        else
            faults.push_back("online.storeSchemes must be a list of scheme names");
    }
    if (auto u = online->find("watcherUrl"); u != online->end()) {
        if (auto url = RequestableUrl(*u))
            settings.watcherUrl = *url;
        else
            faults.push_back("online.watcherUrl must be an https address (plain http only to this machine)");
    }
    if (auto t = online->find("watcherTimeoutSeconds"); t != online->end()) {
        // The upper bound is included and the lower one is not: 600 is taken, while 0 and 600.5
        // are faults.
        if (t->is_number() && t->get<double>() > 0 && t->get<double>() <= 600)
            settings.watcherTimeoutSeconds = t->get<double>();
        else
            faults.push_back("online.watcherTimeoutSeconds must be a number of seconds above 0, at most 600");
    }
    if (auto u = online->find("debugRequestUrl"); u != online->end()) {
        if (auto url = RequestableUrl(*u))
            settings.debugRequestUrl = *url;
        else
            faults.push_back(
                "online.debugRequestUrl must be an http or https address (plain http only to this machine)");
    }
    return faults;
}

OnlineSettings& OnlineSettings::Current() {
    engine::World& world = engine::World::Require();
    Slot& slot = world.Slots().Get<Slot>();
    if (slot.loaded) return slot.settings;
    // Set before the file is touched, so each early return below is final for this world: the
    // defaults stay and the file is not tried again.
    slot.loaded = true;
    const auto& dir = world.Assets().ContentDir();
    if (dir.empty()) return slot.settings;
    auto path = dir / "config.json";
    std::error_code ec;
    // The error_code overload does not throw on a file system error; a path that cannot be
    // examined counts as no file, and the defaults apply without a log line.
    if (!std::filesystem::is_regular_file(path, ec)) return slot.settings;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which the next check treats
    // like a file that holds no object.
    engine::Json config = engine::Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (config.is_discarded() || !config.is_object()) {
        engine::Log::Error(path.string() + ": not a JSON object; online settings keep their defaults");
        return slot.settings;
    }
    for (const auto& fault : Apply(config, slot.settings))
        engine::Log::Error(path.string() + ": " + fault + "; it keeps its default");
    return slot.settings;
}
