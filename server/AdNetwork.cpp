/*
 * Plays the part of an ad network with configured results. A seed lists the games and ad units,
 * and a fault script can override units on top of it; requests then read that setup and answer
 * with a status and JSON. A full-screen ad goes through Initialize, Load and Show, a banner
 * through Initialize, BannerLoad, BannerShow and BannerHide. The mutex guards the games, units and
 * script, and request methods hold it across their store calls, while loaded ads and banner state
 * live in the store.
 */
#include "server/AdNetwork.h"

#include <algorithm>
#include <charconv>

#include "server/RecordJson.h"
#include "server/ServicesError.h"
#include "server/ServicesStore.h"
#include "server/Validation.h"

namespace server {

namespace field = contract::field;
using contract::ErrorKind;

namespace {

AdAnswer Error(int status, ErrorKind kind, const std::string& message) {
    return {status, ErrorJson(kind, message)};
}

bool IsOutcome(const std::string& s) {
    return s == contract::kOutcomeCompleted || s == contract::kOutcomeSkipped || s == contract::kOutcomeUnknown;
}

// A missing member and one of the wrong type both read as empty text, so callers need a single
// check for either.
std::string Text(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr std::string_view kAdPrefix = "ad-";

// The stored number of an ad id as loads hand them out; 0 for any other text.
std::int64_t AdNumber(const std::string& adId) {
    // The size test also guarantees at least one character after the prefix, which the *first test
    // below relies on.
    if (adId.size() <= kAdPrefix.size() || adId.compare(0, kAdPrefix.size(), kAdPrefix) != 0) return 0;
    std::int64_t number = 0;
    const char* first = adId.data() + kAdPrefix.size();
    const char* last = adId.data() + adId.size();
    // from_chars skips no spaces and reports overflow. "ad-12" gives 12; "ad-12x" stops at the x,
    // so end differs from last and the result is 0.
    auto [end, error] = std::from_chars(first, last, number);
    // "ad-01" is not "ad-1": only the exact text a load gave names the ad.
    if (error != std::errc() || end != last || *first == '0') return 0;
    return number;
}

nlohmann::json BannerJson(const ServicesStore::AdBanner& banner) {
    return {{field::kUnitId, banner.unitId},
            {field::kLoaded, banner.loaded},
            {field::kShown, banner.shown},
            {field::kPosition, banner.position}};
}

}  // namespace

// The unit comes in by value and serves as the starting point: members absent from the JSON keep
// its values. With partial set, "type" is not accepted and falls through to the unknown member
// error, so a script cannot change what kind of ad a unit is.
AdNetwork::Unit AdNetwork::ReadUnit(const nlohmann::json& j, const std::string& where, Unit unit, bool partial) {
    if (!j.is_object()) throw ServicesError(where + ": must be an object");
    for (const auto& [key, value] : j.items()) {
        if (key == "type" && !partial) {
            if (!value.is_string() || (value != "interstitial" && value != "rewarded" && value != "banner"))
                throw ServicesError(where + ": \"type\" must be interstitial, rewarded or banner");
            unit.type = value.get<std::string>();
        } else if (key == "fill") {
            if (!value.is_boolean()) throw ServicesError(where + ": \"fill\" must be true or false");
            unit.fill = value.get<bool>();
        } else if (key == "clicked") {
            if (!value.is_boolean()) throw ServicesError(where + ": \"clicked\" must be true or false");
            unit.clicked = value.get<bool>();
        } else if (key == "durationMs") {
            // The range is tested on 64 bits before the value is narrowed to int below, so a large
            // number is refused and not wrapped.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > kMaxDurationMs)
                throw ServicesError(where + ": \"durationMs\" must be a whole number from 0 to 120000");
            unit.durationMs = value.get<int>();
        } else if (key == "outcome") {
            if (!value.is_string() || !IsOutcome(value.get<std::string>()))
                throw ServicesError(where + ": \"outcome\" must be completed, skipped or unknown");
            unit.outcome = value.get<std::string>();
        } else if (key == "outcomes") {
            if (!value.is_array() || value.size() > 1000) throw ServicesError(where + ": \"outcomes\" must be a list");
            // A given list replaces the starting one; it is not appended to it.
            unit.outcomes.clear();
            for (const auto& o : value) {
                if (!o.is_string() || !IsOutcome(o.get<std::string>()))
                    throw ServicesError(where + ": each outcome must be completed, skipped or unknown");
                unit.outcomes.push_back(o.get<std::string>());
            }
        } else {
            // A misspelt key fails loudly here instead of leaving a default quietly in force.
            throw ServicesError(where + ": unknown member \"" + key + "\"");
        }
    }
    return unit;
}

// Everything is read into local containers first, so a seed that throws halfway leaves the present
// games and units untouched. A member missing from the seed empties its container, as the locals
// start empty.
void AdNetwork::ApplySeed(const nlohmann::json& ads) {
    if (!ads.is_object()) throw ServicesError("seed: \"ads\" must be an object");
    std::vector<std::string> games;
    std::map<std::string, Unit> units;
    for (const auto& [key, value] : ads.items()) {
        if (key == "games") {
            if (!value.is_array()) throw ServicesError("seed: \"ads.games\" must be a list of ids");
            for (const auto& g : value) {
                if (!g.is_string() || !Validation::IsValidId(g.get<std::string>()))
                    throw ServicesError("seed: game ids are 1 to 64 of A-Z a-z 0-9 _ -");
                games.push_back(g.get<std::string>());
            }
        } else if (key == "units") {
            if (!value.is_object()) throw ServicesError("seed: \"ads.units\" must be an object");
            for (const auto& [id, unit] : value.items()) {
                if (!Validation::IsValidId(id)) throw ServicesError("seed: ad unit ids are 1 to 64 of A-Z a-z 0-9 _ -");
                units[id] = ReadUnit(unit, "seed: ad unit \"" + id + "\"", Unit{}, false);
            }
        } else if (key != "comment") {
            // "comment" is the one extra key let through, and its content is ignored.
            throw ServicesError("seed: \"ads\": unknown member \"" + key + "\"");
        }
    }
    // Locked only for the swap. The script is not rebuilt: its entries are copies made by
    // SetScript, so they keep the values of the earlier seed until a script is set again.
    std::lock_guard lock(mutex_);
    games_ = std::move(games);
    units_ = std::move(units);
}

// Runs the same parsing as SetScript but drops the results, so a script can be checked without
// changing anything. Null is valid and means no script.
void AdNetwork::CheckScript(const nlohmann::json& ads) {
    if (ads.is_null()) return;
    if (!ads.is_object()) throw ServicesError("fault script: \"ads\" must be an object");
    for (const auto& [key, value] : ads.items()) {
        if (key != "units") throw ServicesError("fault script: \"ads\": unknown member \"" + key + "\"");
        if (!value.is_object()) throw ServicesError("fault script: \"ads.units\" must be an object");
        for (const auto& [id, unit] : value.items())
            ReadUnit(unit, "fault script: ad unit \"" + id + "\"", Unit{}, true);
    }
}

void AdNetwork::SetScript(const nlohmann::json& ads) {
    // Throws before the old script is cleared, so a bad script leaves the previous one in force.
    CheckScript(ads);
    std::lock_guard lock(mutex_);
    // A new script replaces the old one whole; null, or an object without units, just removes the
    // overrides.
    script_.clear();
    if (ads.is_null() || !ads.contains("units")) return;
    for (const auto& [id, unit] : ads.at("units").items()) {
        // Starts from the seeded unit, so the script needs to name only what differs. An id
        // missing from the seed starts from a default Unit and becomes usable through the script
        // alone.
        auto base = units_.count(id) ? units_.at(id) : Unit{};
        // Show prefers the outcomes list to the single outcome. If the seed lists skipped and the
        // script sets only "outcome" to completed, keeping the list would make the first show
        // answer skipped.
        base.outcomes.clear();
        script_[id] = ReadUnit(unit, "fault script: ad unit \"" + id + "\"", base, true);
    }
}

// On false the answer is already filled in and the caller returns it as it stands; on true only
// game has been set.
bool AdNetwork::Game(ServicesStore& store, const nlohmann::json& body, AdAnswer& answer, std::string& game) {
    game = Text(body, field::kGameId);
    if (!Validation::IsValidId(game)) {
        answer = Error(400, ErrorKind::BadRequest, "\"gameId\" must be 1 to 64 of A-Z a-z 0-9 _ -");
        return false;
    }
    if (!store.AdGameInitialized(game)) {
        answer = Error(409, ErrorKind::NotInitialized, "initialise the game first");
        return false;
    }
    return true;
}

// The caller must hold mutex_ for as long as it uses the unit, because the result points into
// script_ or units_. It is a pointer and not a copy so that Show can use up outcomes in place.
bool AdNetwork::UnitOf(const nlohmann::json& body, AdAnswer& answer, std::string& unitId, Unit*& unit) {
    unitId = Text(body, field::kUnitId);
    if (!Validation::IsValidId(unitId)) {
        answer = Error(400, ErrorKind::BadRequest, "\"unitId\" must be 1 to 64 of A-Z a-z 0-9 _ -");
        return false;
    }
    // The script is searched first, so a scripted unit hides the seeded one with the same id.
    auto scripted = script_.find(unitId);
    if (scripted != script_.end()) {
        unit = &scripted->second;
        return true;
    }
    auto it = units_.find(unitId);
    if (it == units_.end()) {
        answer = Error(404, ErrorKind::NotFound, "no ad unit \"" + unitId + "\"");
        return false;
    }
    unit = &it->second;
    return true;
}

AdAnswer AdNetwork::Initialize(ServicesStore& store, const nlohmann::json& body) {
    std::string game = Text(body, field::kGameId);
    if (!Validation::IsValidId(game))
        return Error(400, ErrorKind::BadRequest, "\"gameId\" must be 1 to 64 of A-Z a-z 0-9 _ -");
    // The type is checked before value() below, which throws when the member is present but not
    // convertible to a boolean.
    if (body.contains(field::kTestMode) && !body.at(field::kTestMode).is_boolean())
        return Error(400, ErrorKind::BadRequest, "\"testMode\" must be true or false");
    bool testMode = body.value(field::kTestMode, false);
    std::lock_guard lock(mutex_);
    // An empty list of games means any valid id is accepted; once games are seeded, only those
    // are.
    if (!games_.empty() && std::find(games_.begin(), games_.end(), game) == games_.end())
        return Error(400, ErrorKind::InvalidArgument, "no game \"" + game + "\" at the ad network");
    store.InitializeAdGame(game, testMode);
    return {200, {{field::kGameId, game}, {field::kTestMode, testMode}}};
}

AdAnswer AdNetwork::Load(ServicesStore& store, const nlohmann::json& body) {
    AdAnswer answer;
    std::string game, unitId;
    Unit* unit = nullptr;
    std::lock_guard lock(mutex_);
    // The order matters: the unit is looked up only after the game passes, so an uninitialised
    // game gets 409 even if the unit is unknown too.
    if (!Game(store, body, answer, game) || !UnitOf(body, answer, unitId, unit)) return answer;
    if (unit->type == "banner") return Error(400, ErrorKind::InvalidArgument, "\"" + unitId + "\" is a banner unit");
    // No fill is a normal result for a load, sent as 200 with filled false and no ad id.
    // BannerLoad answers 404 for the same setting.
    if (!unit->fill) return {200, {{field::kUnitId, unitId}, {field::kFilled, false}}};
    std::string adId =
        std::string(kAdPrefix) + std::to_string(store.LoadAd(game, unitId, static_cast<std::int64_t>(kMaxLoaded)));
    return {200, {{field::kUnitId, unitId}, {field::kFilled, true}, {field::kAdId, adId}, {field::kType, unit->type}}};
}

AdAnswer AdNetwork::Show(ServicesStore& store, const nlohmann::json& body) {
    AdAnswer answer;
    std::string game, unitId;
    Unit* unit = nullptr;
    std::lock_guard lock(mutex_);
    if (!Game(store, body, answer, game) || !UnitOf(body, answer, unitId, unit)) return answer;
    std::int64_t ad = AdNumber(Text(body, field::kAdId));
    // AdNumber's 0 stands for unreadable text and is refused before the store is asked. The ad
    // must match both the game and the unit of this request.
    if (ad == 0 || !store.TakeAd(game, unitId, ad))
        return Error(409, ErrorKind::NotReady,
                     "no loaded ad \"" + Text(body, field::kAdId) + "\" for \"" + unitId + "\"");
    std::string outcome = unit->outcome;
    // Listed outcomes are used up one per show, then the single outcome applies. With outcomes
    // skipped, completed and outcome unknown, three shows answer skipped, completed, unknown. The
    // list belongs to the unit, so all games showing it draw from the same one, and a refused show
    // above uses up nothing.
    if (!unit->outcomes.empty()) {
        outcome = unit->outcomes.front();
        unit->outcomes.erase(unit->outcomes.begin());
    }
    return {200,
            {{field::kUnitId, unitId},
             {field::kOutcome, outcome},
             {field::kDurationMs, unit->durationMs},
             {field::kClicked, unit->clicked}}};
}

AdAnswer AdNetwork::BannerLoad(ServicesStore& store, const nlohmann::json& body) {
    AdAnswer answer;
    std::string game, unitId;
    Unit* unit = nullptr;
    std::lock_guard lock(mutex_);
    if (!Game(store, body, answer, game) || !UnitOf(body, answer, unitId, unit)) return answer;
    if (unit->type != "banner")
        return Error(400, ErrorKind::InvalidArgument, "\"" + unitId + "\" is not a banner unit");
    if (!unit->fill) return Error(404, ErrorKind::NoFill, "no banner to show for \"" + unitId + "\"");
    // The state is kept per game, not per unit: loading a second unit overwrites unitId, and the
    // first can no longer be shown without another load. shown and position are left as they were.
    store.ChangeAdBanner(game, [&](ServicesStore::AdBanner& banner) {
        banner.unitId = unitId;
        banner.loaded = true;
        return true;
    });
    return {200, {{field::kUnitId, unitId}, {field::kLoaded, true}}};
}

AdAnswer AdNetwork::BannerShow(ServicesStore& store, const nlohmann::json& body) {
    AdAnswer answer;
    std::string game;
    std::lock_guard lock(mutex_);
    if (!Game(store, body, answer, game)) return answer;
    // A missing or non-integer position falls back to 4; an integer outside 0 to 6 is kept here
    // and refused further down.
    int position = body.contains(field::kPosition) && body.at(field::kPosition).is_number_integer()
                       ? body.at(field::kPosition).get<int>()
                       : 4;
    std::string unitId = Text(body, field::kUnitId);
    bool ready = false;
    // The callback decides and changes in one step, handing its finding out through ready.
    // Returning false leaves the state as it was, so a refused request neither shows nor moves the
    // banner.
    auto banner = store.ChangeAdBanner(game, [&](ServicesStore::AdBanner& state) {
        ready = state.loaded && state.unitId == unitId;
        if (!ready || position < 0 || position > 6) return false;
        state.shown = true;
        state.position = position;
        return true;
    });
    // Readiness is reported before the position: position 9 for a banner not loaded gets 409, and
    // 400 only once it is loaded.
    if (!ready) return Error(409, ErrorKind::NotReady, "load the banner \"" + unitId + "\" first");
    if (position < 0 || position > 6) return Error(400, ErrorKind::BadRequest, "\"position\" must be 0 to 6");
    return {200, BannerJson(banner)};
}

AdAnswer AdNetwork::BannerHide(ServicesStore& store, const nlohmann::json& body) {
    AdAnswer answer;
    std::string game;
    std::lock_guard lock(mutex_);
    if (!Game(store, body, answer, game)) return answer;
    bool destroy = body.value(field::kDestroy, false);
    // There is no check for a loaded banner, so hiding twice, or before any load, still answers
    // 200 with the current state.
    auto banner = store.ChangeAdBanner(game, [&](ServicesStore::AdBanner& state) {
        state.shown = false;
        // A plain hide keeps the banner loaded and BannerShow can bring it back; after destroy it
        // needs BannerLoad again, though unitId stays in the state.
        if (destroy) state.loaded = false;
        return true;
    });
    return {200, BannerJson(banner)};
}

}  // namespace server
