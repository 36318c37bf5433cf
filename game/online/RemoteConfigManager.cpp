/*
 * Fetches remote configuration values and hands them to listeners in the scene. The work has two
 * halves joined only by the services' fetch-completed event: InitializeRemoteConfig sends the
 * request, and the handler added by SubToFetchData receives the answer and walks rCValues.
 * SubToFetchData has to run before the answer arrives, since ApplyRemoteConfig is reached from
 * here through that subscription alone.
 */
#include "game/online/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/Application.h"

void RemoteConfigManager::Bind(engine::ClassBuilder<RemoteConfigManager>& b) {
    b.Field("rCValues", &RemoteConfigManager::rCValues)
        .Handler("InitializeRemoteConfig", &RemoteConfigManager::InitializeRemoteConfig)
        .Handler("SubToFetchData", &RemoteConfigManager::SubToFetchData);
}

void RemoteConfigManager::InitializeRemoteConfig() {
    // The returned task is dropped, so the caller carries on before the answer is there.
    FetchRemoteConfig();
}

engine::Task<void> RemoteConfigManager::FetchRemoteConfig() {
    // These locals live in the coroutine's frame, so they and the JSON built from them last until
    // the awaited fetch ends.
    userAttributes user;
    appAttributes app;
    app.appVersion = engine::Application::Version();
    engine::Json userJson = {{"ghostCaptureMiniGameScore", user.ghostCaptureMiniGameScore}};
    engine::Json appJson = {{"appVersion", app.appVersion}};
    // The answer arrives through the fetch-completed event; a failure is left
    // to the unhandled-error report.
    co_await engine::GameServices::Current().FetchConfigsAsync(userJson, appJson);
}

void RemoteConfigManager::SubToFetchData() {
    // A second call makes one answer run ApplyRemoteConfig twice, so the entries' events fire
    // twice as well.
    engine::GameServices::Current().FetchCompleted().Subscribe(
        this, [this](engine::ConfigResponse response) { ApplyRemoteConfig(response); }, this);
}

void RemoteConfigManager::ApplyRemoteConfig(engine::ConfigResponse configResponse) {
    using engine::Log;
    const engine::RuntimeConfig& config = engine::GameServices::Current().AppConfig();
    Log::Debug("RemoteConfigManager.ApplyRemoteConfig()");
    // The origin changes only what is logged. The loop below runs whichever it was, so listeners
    // get a value even when nothing was loaded this session.
    switch (configResponse.requestOrigin) {
        case engine::ConfigOrigin::Remote:
            Log::Debug("New settings loaded this session; update values accordingly.");
            Log::Debug("Remote settings (appConfig): " + config.config());
            break;
        case engine::ConfigOrigin::Cached:
            Log::Debug("No settings loaded this session; using cached values from a previous session.");
            break;
        case engine::ConfigOrigin::Default:
            Log::Debug("No settings loaded this session and no local cache file exists; using default values.");
            break;
    }
    // Each typed case stores the value before it invokes the event, so a listener that looks at
    // the entry finds the new value there. An Int entry with defaultValue 5 whose key is missing
    // ends with Value 5 and still fires onIntValueFetched with 5.
    for (RCValue& v : rCValues) {
        switch (v.valueType) {
            case RCType::Int:
                v.intValue.Value = config.GetInt(v.key, v.intValue.defaultValue);
                v.onIntValueFetched.Invoke(v.intValue.Value);
                break;
            case RCType::Float:
                v.floatValue.Value = config.GetFloat(v.key, v.floatValue.defaultValue);
                v.onFloatValueFetched.Invoke(v.floatValue.Value);
                break;
            case RCType::Bool:
                v.boolValue.Value = config.GetBool(v.key, v.boolValue.defaultValue);
                v.onBoolValueFetched.Invoke(v.boolValue.Value);
                break;
            case RCType::String:
                v.stringValue.Value = config.GetString(v.key, v.stringValue.defaultValue);
                v.onStringValueFetched.Invoke(v.stringValue.Value);
                break;
            case RCType::Long:
                v.longValue.Value = config.GetLong(v.key, v.longValue.defaultValue);
                v.onLongValueFetched.Invoke(v.longValue.Value);
                break;
            case RCType::Json:
                v.jsonValue.Value = config.GetJson(v.key, v.jsonValue.defaultValue);
                v.onJsonValueFetched.Invoke(v.jsonValue.Value);
                break;
            default:
                break;  // not one of the six: skipped
        }
    }
}
