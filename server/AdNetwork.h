#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

class ServicesStore;

// What the ad network answers: a status and a JSON body.
struct AdAnswer {
    int status = 200;
    nlohmann::json body;
};

// The ad network stand-in: games initialise with their id and a test-mode
// flag, full-screen units (interstitial, rewarded) load with fill or no fill
// and show with an outcome after a duration, banners load, show and hide at
// a position. How each unit behaves comes from the seed's "ads" object; the
// fault script's "ads" object overrides it (no fill, a queue of outcomes)
// while it is in force, and its rules fault the /v1/ads/* requests like any
// other. Who initialised, the ads loaded and the banners are kept in the
// store, so every process on one database answers alike; the units and the
// script are this process's own. Thread-safe.
class AdNetwork {
public:
    struct Unit {
        std::string type = "interstitial";  // "interstitial", "rewarded" or "banner"
        bool fill = true;
        int durationMs = 5000;              // how long a full-screen ad plays
        std::string outcome = "completed";  // "completed", "skipped" or "unknown"
        bool clicked = false;               // the viewer taps the ad during the show
        std::vector<std::string> outcomes;  // taken first, one per show
    };

    // Seed: {"games": ["id", ...], "units": {"Rewarded_Android": {"type": "rewarded",
    // "fill": true, "durationMs": 15000, "outcome": "completed", "clicked": false,
    // "outcomes": ["skipped", ...]}}}. Throws ServicesError when not so.
    void ApplySeed(const nlohmann::json& ads);
    // The fault script's "ads": {"units": {id: {"fill"?, "durationMs"?, "outcome"?,
    // "clicked"?, "outcomes"?}}}; null clears it. Throws ServicesError when not so.
    void SetScript(const nlohmann::json& ads);
    static void CheckScript(const nlohmann::json& ads);

    AdAnswer Initialize(ServicesStore& store, const nlohmann::json& body);
    AdAnswer Load(ServicesStore& store, const nlohmann::json& body);
    AdAnswer Show(ServicesStore& store, const nlohmann::json& body);
    AdAnswer BannerLoad(ServicesStore& store, const nlohmann::json& body);
    AdAnswer BannerShow(ServicesStore& store, const nlohmann::json& body);
    AdAnswer BannerHide(ServicesStore& store, const nlohmann::json& body);

    static constexpr int kMaxDurationMs = 120000;
    static constexpr std::size_t kMaxLoaded = 64;  // loaded, unshown ads kept per game

private:
    static Unit ReadUnit(const nlohmann::json& j, const std::string& where, Unit base, bool partial);
    // The game of the request, initialised; sends an error otherwise.
    bool Game(ServicesStore& store, const nlohmann::json& body, AdAnswer& answer, std::string& game);
    bool UnitOf(const nlohmann::json& body, AdAnswer& answer, std::string& unitId, Unit*& unit);

    std::mutex mutex_;
    std::vector<std::string> games_;  // empty: any id is accepted
    std::map<std::string, Unit> units_;
    std::map<std::string, Unit> script_;  // overrides by unit while the script is in force
};

}  // namespace server
