#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Task.h"
#include "engine/services/GameServices.h"

#include <cstdint>
#include <string>
#include <vector>

// Applies the remote configuration to the scene: each entry reads its key
// with the getter of its type (its default when the key is missing or holds
// another type) and hands the value on through its typed event.
class RemoteConfigManager : public engine::Component {
    ENGINE_COMPONENT(RemoteConfigManager, engine::Component)

public:
    enum class RCType : int { Int = 0, Float = 1, Bool = 2, String = 3, Long = 4, Json = 5 };

    template <class T>
    struct ValueDetail {
        T Value{};
        T defaultValue{};
        template <class V>
        void Visit(V& v) {
            v("Value", Value);
            v("defaultValue", defaultValue);
        }
    };

    struct RCValue {
        std::string key;
        RCType valueType = RCType::Int;
        ValueDetail<int> intValue;
        engine::BindableEvent<int> onIntValueFetched;
        ValueDetail<float> floatValue;
        engine::BindableEvent<float> onFloatValueFetched;
        ValueDetail<bool> boolValue;
        engine::BindableEvent<bool> onBoolValueFetched;
        ValueDetail<std::string> stringValue;
        engine::BindableEvent<std::string> onStringValueFetched;
        ValueDetail<std::int64_t> longValue;
        engine::BindableEvent<std::int64_t> onLongValueFetched;
        ValueDetail<std::string> jsonValue;
        engine::BindableEvent<std::string> onJsonValueFetched;

        template <class V>
        void Visit(V& v) {
            v("key", key);
            v("valueType", valueType);
            v("intValue", intValue);
            v("onIntValueFetched", onIntValueFetched);
            v("floatValue", floatValue);
            v("onFloatValueFetched", onFloatValueFetched);
            v("boolValue", boolValue);
            v("onBoolValueFetched", onBoolValueFetched);
            v("stringValue", stringValue);
            v("onStringValueFetched", onStringValueFetched);
            v("longValue", longValue);
            v("onLongValueFetched", onLongValueFetched);
            v("jsonValue", jsonValue);
            v("onJsonValueFetched", onJsonValueFetched);
        }
    };

    // Sent with every fetch, under these member names.
    struct userAttributes {
        int ghostCaptureMiniGameScore = 0;
    };
    struct appAttributes {
        std::string appVersion;
    };

    static void Bind(engine::ClassBuilder<RemoteConfigManager>& b);

    // Starts the fetch; what it brings reaches ApplyRemoteConfig through the
    // services' fetch-completed event.
    void InitializeRemoteConfig();
    // One more subscription of ApplyRemoteConfig, for as long as this lives.
    void SubToFetchData();
    void ApplyRemoteConfig(engine::ConfigResponse configResponse);

    std::vector<RCValue> rCValues;

private:
    engine::Task<void> FetchRemoteConfig();
};

ENGINE_ENUM_NAMES(RemoteConfigManager::RCType, {RemoteConfigManager::RCType::Int, "Int"},
                  {RemoteConfigManager::RCType::Float, "Float"}, {RemoteConfigManager::RCType::Bool, "Bool"},
                  {RemoteConfigManager::RCType::String, "String"}, {RemoteConfigManager::RCType::Long, "Long"},
                  {RemoteConfigManager::RCType::Json, "Json"})
