#include "game/flow/GameConstants.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
constexpr const char* kPlayerName = "PlayerName";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kGraphicSettings = "GraphicSettings";
constexpr const char* kBodyColor = "PlayerBodyColorValue";
constexpr const char* kCoins = "Coins";
}  // namespace

engine::Event<>& GameConstants::OnSoundVolumeUpdate() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& GameConstants::OnMusicVolumeUpdate() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& GameConstants::OnCoinUpdate() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& GameConstants::OnGraphicSettingUpdate() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& GameConstants::OnPlayerBodyColorValueChange() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& GameConstants::OnPlayerNameChange() {
    static engine::Event<> e;
    return e;
}

void GameConstants::ClearEvents() {
    OnSoundVolumeUpdate().Clear();
    OnMusicVolumeUpdate().Clear();
    OnCoinUpdate().Clear();
    OnGraphicSettingUpdate().Clear();
    OnPlayerBodyColorValueChange().Clear();
    OnPlayerNameChange().Clear();
}

std::string GameConstants::PlayerName() {
    std::string name = PlayerPrefs::GetString(kPlayerName, "");
    if (name.empty()) {
        // A fresh install gets a generated name, kept from then on; no event.
        name = "Player_" + std::to_string(engine::Random::Range(0, 1000));
        PlayerPrefs::SetString(kPlayerName, name);
    }
    return name;
}

void GameConstants::SetPlayerName(const std::string& value) {
    if (PlayerPrefs::GetString(kPlayerName, "") == value) return;
    PlayerPrefs::SetString(kPlayerName, value);
    OnPlayerNameChange().Raise();
}

float GameConstants::MusicVolume() { return PlayerPrefs::GetFloat(kMusicVolume, 0.5f); }
void GameConstants::SetMusicVolume(float value) {
    PlayerPrefs::SetFloat(kMusicVolume, value);
    OnMusicVolumeUpdate().Raise();
}

float GameConstants::SoundVolume() { return PlayerPrefs::GetFloat(kSoundVolume, 1.0f); }
void GameConstants::SetSoundVolume(float value) {
    PlayerPrefs::SetFloat(kSoundVolume, value);
    OnSoundVolumeUpdate().Raise();
}

int GameConstants::GraphicSettings() { return PlayerPrefs::GetInt(kGraphicSettings, -1); }
void GameConstants::SetGraphicSettings(int value) {
    PlayerPrefs::SetInt(kGraphicSettings, value);
    OnGraphicSettingUpdate().Raise();
}

std::string GameConstants::PlayerBodyColorData() { return PlayerPrefs::GetString(kBodyColor, DefaultBodyColorJson); }
void GameConstants::SetPlayerBodyColorData(const std::string& value) {
    PlayerPrefs::SetString(kBodyColor, value);
    OnPlayerBodyColorValueChange().Raise();
}

int GameConstants::Coins() { return PlayerPrefs::GetInt(kCoins, 0); }
void GameConstants::SetCoins(int value) {
    PlayerPrefs::SetInt(kCoins, value);
    OnCoinUpdate().Raise();
}

float GameConstants::TimeScale() { return engine::Time::TimeScale(); }
void GameConstants::SetTimeScale(float value) { engine::Time::SetTimeScale(value); }

bool GameConstants::IsInternetAvailable() { return engine::ConnectivityProbe::IsInternetAvailable(); }
