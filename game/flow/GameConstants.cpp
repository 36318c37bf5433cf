/*
 * Reads and writes the user settings in the preference store and announces changes. A getter reads
 * its key afresh and nothing is cached here; a setter stores first and raises its event second, so
 * a handler that reads the setting back sees the new value. The events live in a slot of the
 * current world, while the preference calls use no world. Time scale and the connectivity check go
 * straight to the engine.
 */
#include "game/flow/GameConstants.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
// These strings are the storage keys themselves: after renaming one, a value saved under the old
// key is no longer read.
constexpr const char* kPlayerName = "PlayerName";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kGraphicSettings = "GraphicSettings";
constexpr const char* kBodyColor = "PlayerBodyColorValue";
constexpr const char* kCoins = "Coins";
}  // namespace

// The six change events belong to the running world, so a new world starts
// with no handlers left over from an earlier one.
struct GameConstants::Events {
    engine::Event<> onSoundVolumeUpdate, onMusicVolumeUpdate, onCoinUpdate, onGraphicSettingUpdate,
        onPlayerBodyColorValueChange, onPlayerNameChange;
};

GameConstants::Events& GameConstants::WorldEvents() {
    // Access to an event requires a world, whereas Raise below does without one.
    return engine::World::Require().Slots().Get<Events>();
}

// The pointer to member selects the event, so the check for a running world is written once for
// the setters.
void GameConstants::Raise(engine::Event<> Events::*event) {
    // Settings may change before any world runs (start-up); nobody listens then.
    if (engine::World* w = engine::World::Current()) (w->Slots().Get<Events>().*event).Raise();
}

engine::Event<>& GameConstants::OnSoundVolumeUpdate() {
    return WorldEvents().onSoundVolumeUpdate;
}
engine::Event<>& GameConstants::OnMusicVolumeUpdate() {
    return WorldEvents().onMusicVolumeUpdate;
}
engine::Event<>& GameConstants::OnCoinUpdate() {
    return WorldEvents().onCoinUpdate;
}
engine::Event<>& GameConstants::OnGraphicSettingUpdate() {
    return WorldEvents().onGraphicSettingUpdate;
}
engine::Event<>& GameConstants::OnPlayerBodyColorValueChange() {
    return WorldEvents().onPlayerBodyColorValueChange;
}
engine::Event<>& GameConstants::OnPlayerNameChange() {
    return WorldEvents().onPlayerNameChange;
}

std::string GameConstants::PlayerName() {
    std::string name = PlayerPrefs::GetString(kPlayerName, "");
    // An empty name counts as unset, so storing an empty one brings a generated name at the next
    // read.
    if (name.empty()) {
        // A fresh install gets a generated name, kept from then on; no event.
        name = "Player_" + std::to_string(engine::Random::Range(0, 1000));
        PlayerPrefs::SetString(kPlayerName, name);
    }
    return name;
}

void GameConstants::SetPlayerName(const std::string& value) {
    // An unchanged name raises nothing, while the volume, graphics, colour and coin setters raise
    // on every call. The raw preference is compared because PlayerName() would generate and save a
    // name when none is stored.
    if (PlayerPrefs::GetString(kPlayerName, "") == value) return;
    PlayerPrefs::SetString(kPlayerName, value);
    Raise(&Events::onPlayerNameChange);
}

float GameConstants::MusicVolume() { return PlayerPrefs::GetFloat(kMusicVolume, 0.5f); }
void GameConstants::SetMusicVolume(float value) {
    PlayerPrefs::SetFloat(kMusicVolume, value);
    Raise(&Events::onMusicVolumeUpdate);
}

float GameConstants::SoundVolume() { return PlayerPrefs::GetFloat(kSoundVolume, 1.0f); }
void GameConstants::SetSoundVolume(float value) {
    PlayerPrefs::SetFloat(kSoundVolume, value);
    Raise(&Events::onSoundVolumeUpdate);
}

// -1 stands for no choice made yet; AdjustQualitySettings::Start reacts to it by picking a tier
// from the device.
int GameConstants::GraphicSettings() { return PlayerPrefs::GetInt(kGraphicSettings, -1); }
void GameConstants::SetGraphicSettings(int value) {
    PlayerPrefs::SetInt(kGraphicSettings, value);
    Raise(&Events::onGraphicSettingUpdate);
}

std::string GameConstants::PlayerBodyColorData() { return PlayerPrefs::GetString(kBodyColor, DefaultBodyColorJson); }
void GameConstants::SetPlayerBodyColorData(const std::string& value) {
    PlayerPrefs::SetString(kBodyColor, value);
    Raise(&Events::onPlayerBodyColorValueChange);
}

int GameConstants::Coins() { return PlayerPrefs::GetInt(kCoins, 0); }
void GameConstants::SetCoins(int value) {
    PlayerPrefs::SetInt(kCoins, value);
    Raise(&Events::onCoinUpdate);
}

float GameConstants::TimeScale() { return engine::Time::TimeScale(); }
void GameConstants::SetTimeScale(float value) { engine::Time::SetTimeScale(value); }

bool GameConstants::IsInternetAvailable() { return engine::ConnectivityProbe::IsInternetAvailable(); }
