#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

// The game's user settings, each a static property over one preference key
// with its own default; every setter raises its change event so whatever
// shows or applies the setting follows at once. Nothing creates an instance.
class GameConstants : public engine::Component {
    ENGINE_COMPONENT(GameConstants, engine::Component)

public:
    static constexpr const char* UIScene = "UI";

    // The body colour returned while none is stored: slider 0.4738672 and the
    // colour 238, 39, 44, 255, as single-precision values.
    static constexpr const char* DefaultBodyColorJson =
        "{\"sliderValue\":0.4738672077655792,\"color\":{\"r\":0.9333333373069763,\"g\":0.15294118225574494,"
        "\"b\":0.1725490242242813,\"a\":1.0}}";

    // The change events of the running world (there must be one).
    static engine::Event<>& OnSoundVolumeUpdate();
    static engine::Event<>& OnMusicVolumeUpdate();
    static engine::Event<>& OnCoinUpdate();
    static engine::Event<>& OnGraphicSettingUpdate();
    static engine::Event<>& OnPlayerBodyColorValueChange();
    static engine::Event<>& OnPlayerNameChange();

    static std::string PlayerName();
    static void SetPlayerName(const std::string& value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static int GraphicSettings();
    static void SetGraphicSettings(int value);
    static std::string PlayerBodyColorData();
    static void SetPlayerBodyColorData(const std::string& value);
    static int Coins();
    static void SetCoins(int value);
    static float TimeScale();
    static void SetTimeScale(float value);

    // Blocks the main thread while it asks a public site over plain HTTP.
    static bool IsInternetAvailable();

private:
    struct Events;
    static Events& WorldEvents();
    static void Raise(engine::Event<> Events::*event);
};
