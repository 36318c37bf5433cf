#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Tells the player that a newer release is in the store: reads the store
// version record, compares the store's entry with this build, and shows the
// update screen whose button opens the store page.
class VersionChecker : public engine::Component {
    ENGINE_COMPONENT(VersionChecker, engine::Component)

public:
    // One store's entry. A member missing from the JSON (or null) is absent,
    // which the check tells apart from an empty text.
    struct GameData {
        std::optional<std::string> gameName;
        std::optional<std::string> appVersion;
        std::optional<std::string> buildVersion;
        std::optional<std::string> storeURL;
        std::optional<std::string> description;
        friend bool operator==(const GameData&, const GameData&) = default;
    };

    struct StoreData {
        std::optional<GameData> appStoreData;
        std::optional<GameData> playStoreData;
        friend bool operator==(const StoreData&, const StoreData&) = default;

        // The record in `json`, or absent when the text yields none (empty,
        // white space only, or null). Text that is not such a record (not
        // JSON, not an object, a member of the wrong kind) is an error: absent
        // too, with the reason in `error`.
        static std::optional<StoreData> FromJson(const std::string& json, std::string* error = nullptr);
        // Members in the record's order; absent members are left out.
        std::string ToJson(bool beautify) const;
    };

    static void Bind(engine::ClassBuilder<VersionChecker>& b);

    void DataRetrieveSuccess(const std::string& data);
    // 1 when `version` is newer than `other`, -1 when older, 0 when equal;
    // dot-separated components compared as 32-bit numbers (wrapping), every
    // code unit but the dot taken as a digit. Callers check the texts first.
    static std::int32_t VersionCompare(const std::string& version, const std::string& other);
    // Digits and dots only, and not empty: the texts VersionCompare reads
    // as the numbers they show.
    static bool IsPlainVersion(const std::string& text);
    void ShowMenu(const GameData& playStoreData);
    void PrintCurrentStoreData();

    std::optional<StoreData> storeData;
    engine::BindableEvent<GameData> onVersionCheckUpdateAvailable;
    engine::Ref<engine::GameObject> updateMenu;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Button> updateButton;

private:
    void OpenStorePage(const std::string& url);

    // The click action this checker put on the update button, so that a new
    // check replaces it instead of adding another.
    std::weak_ptr<engine::ButtonClickedEvent> clickEvent_;
    engine::BindableEvent<>::ListenerId clickListener_ = 0;
};

// Handlers bound by name to the update event get no record (only code
// listeners do), so they take no argument or an object, which is none.
engine::Value ToValue(const VersionChecker::GameData& data);
