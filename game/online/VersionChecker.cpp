/*
 * Decides whether the store holds a newer release and, if so, fills in the update screen.
 * DataRetrieveSuccess drives it: the JSON text becomes a StoreData, its playStoreData entry is
 * compared with this build, first by build number and then by version text, and a newer entry goes
 * to ShowMenu and the update event. ShowMenu ties the button to OpenStorePage, which checks the
 * address only when the player clicks. The last record read stays in storeData, where
 * PrintCurrentStoreData finds it.
 */
#include "game/online/VersionChecker.h"

#include "engine/core/Log.h"
#include "engine/net/OutsideInput.h"
#include "engine/net/UrlPolicy.h"
#include "engine/services/Application.h"
#include "engine/ui/TextUtility.h"
#include "game/online/GameVersion.h"
#include "game/online/OnlineSettings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

using engine::Json;
using engine::Log;

namespace {

// Paired by index with kGameDataFields: entry k here names the JSON member held in field k there.
// Both arrays must change together, and their order is also the order in which WriteGameData
// writes the members.
const char* const kGameDataMembers[] = {"gameName", "appVersion", "buildVersion", "storeURL", "description"};

std::optional<std::string> VersionChecker::GameData::*const kGameDataFields[] = {
    &VersionChecker::GameData::gameName, &VersionChecker::GameData::appVersion, &VersionChecker::GameData::buildVersion,
    &VersionChecker::GameData::storeURL, &VersionChecker::GameData::description};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A 32-bit signed decimal integer with white space around it and an
// optional leading sign, nothing else.
std::optional<std::int32_t> ReadBuildNumber(std::string_view text) {
    // " +42 " gives 42 and "-7" gives -7, while "", "-" and "4.2" give nothing.
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing the 64-bit value. The limit is
        // one above the largest int32, because the sign is applied later and -2147483648 is a
        // valid result.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Catches the one value the loop lets through without a minus sign, 2147483648.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The text as 16-bit code units; an ill-formed sequence counts as U+FFFD.
std::vector<std::uint16_t> CodeUnits(const std::string& text) {
    std::vector<std::uint16_t> out;
    // Enough for any text: a sequence of one to three bytes gives one unit and one of four bytes
    // gives two, so there are never more units than bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char b0 = byte(i);
        // The starting point for a sequence that fails the checks below: one U+FFFD is written and
        // only one byte is skipped, so reading resumes at the very next byte.
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else {
            std::size_t need = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
            if (need && i + need <= text.size()) {
                std::uint32_t v = b0 & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    if ((byte(i + k) & 0xC0) != 0x80) ok = false;
                    v = (v << 6) | (byte(i + k) & 0x3F);
                }
                // The checks refuse a character written with more bytes than it needs, surrogate
                // values and anything above U+10FFFF. The bytes E2 82 AC pass, as they give
                // 0x20AC, which is at least 0x800.
                bool shortest = (need == 2 && v >= 0x80) || (need == 3 && v >= 0x800) || (need == 4 && v >= 0x10000);
                if (ok && shortest && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    len = need;
                }
            }
        }
        i += len;
        // A character beyond 16 bits becomes a surrogate pair. For U+1F600 the remainder is
        // 0xF600, which gives 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

bool ReadGameData(const Json& j, const char* name, std::optional<VersionChecker::GameData>& out, std::string& error) {
    // Returning true with `out` empty means the entry is absent; false means it is malformed and
    // `error` says why. `out` is filled only after all members were read, so a fault never leaves
    // half an entry behind.
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_object()) {
        error = std::string(name) + " must be an object";
        return false;
    }
    VersionChecker::GameData data;
    for (std::size_t k = 0; k < std::size(kGameDataMembers); ++k) {
        auto m = j.find(kGameDataMembers[k]);
        if (m == j.end() || m->is_null()) continue;
        if (!m->is_string()) {
            error = std::string(name) + "." + kGameDataMembers[k] + " must be a string";
            return false;
        }
        data.*kGameDataFields[k] = m->get<std::string>();
    }
    out = std::move(data);
    return true;
}

engine::OrderedJson WriteGameData(const VersionChecker::GameData& data) {
    engine::OrderedJson j = engine::OrderedJson::object();
    for (std::size_t k = 0; k < std::size(kGameDataMembers); ++k)
        if (const auto& v = data.*kGameDataFields[k]) j[kGameDataMembers[k]] = *v;
    return j;
}

}  // namespace

engine::Value ToValue(const VersionChecker::GameData&) {
    // The value wraps an empty object reference, whatever the record holds.
    return engine::Value(engine::Ref<engine::Object>());
}

std::optional<VersionChecker::StoreData> VersionChecker::StoreData::FromJson(const std::string& json,
                                                                             std::string* error) {
    auto fail = [&](std::string why) -> std::optional<StoreData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Cleared first, because an absent result has two meanings: with an empty error the text held
    // no record, otherwise it was faulty. DataRetrieveSuccess relies on this to tell them apart.
    if (error) error->clear();
    if (Trim(json).empty()) return std::nullopt;
    Json j;
    std::string why;
    if (!engine::OutsideInput::ParseJson(json, j, why)) return fail(why);
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) return fail("the store record must be a JSON object");
    StoreData record;
    // Stands in for a missing member, so that ReadGameData sees null and treats it as absent. It
    // is declared outside the lambda because the lambda returns a reference to it.
    const Json none;
    auto member = [&](const char* name) -> const Json& {
        auto it = j.find(name);
        return it == j.end() ? none : *it;
    };
    // Both entries have to be well formed: a fault in appStoreData rejects the whole record,
    // although the version check reads only playStoreData.
    if (!ReadGameData(member("appStoreData"), "appStoreData", record.appStoreData, why)) return fail(why);
    if (!ReadGameData(member("playStoreData"), "playStoreData", record.playStoreData, why)) return fail(why);
    return record;
}

std::string VersionChecker::StoreData::ToJson(bool beautify) const {
    engine::OrderedJson j = engine::OrderedJson::object();
    if (appStoreData) j["appStoreData"] = WriteGameData(*appStoreData);
    if (playStoreData) j["playStoreData"] = WriteGameData(*playStoreData);
    return beautify ? j.dump(4) : j.dump();
}

void VersionChecker::Bind(engine::ClassBuilder<VersionChecker>& b) {
    b.Event("onVersionCheckUpdateAvailable", &VersionChecker::onVersionCheckUpdateAvailable)
        .Field("updateMenu", &VersionChecker::updateMenu)
        .Field("descriptionText", &VersionChecker::descriptionText)
        .Field("updateButton", &VersionChecker::updateButton)
        .Handler("DataRetrieveSuccess", &VersionChecker::DataRetrieveSuccess)
        .Handler("PrintCurrentStoreData", &VersionChecker::PrintCurrentStoreData);
}

void VersionChecker::DataRetrieveSuccess(const std::string& data) {
    std::string error;
    std::optional<StoreData> record = StoreData::FromJson(data, &error);
    // A faulty text returns before storeData is touched, so the earlier record is kept. A text
    // without a record goes on and clears it.
    if (!record && !error.empty()) {
        Log::Error("Version check: the store record cannot be read: " + error, this);
        return;
    }
    storeData = std::move(record);
    if (!storeData) return;
    if (!storeData->playStoreData) {
        Log::Warning("Version check: the store record has no playStoreData", this);
        return;
    }
    const GameData& play = *storeData->playStoreData;

    // A missing buildVersion counts as build 0, which leaves the decision to the version text
    // unless the local build number is negative. One that is present but unreadable ends the check
    // instead.
    std::int32_t storeBuild = 0;
    if (play.buildVersion) {
        auto n = ReadBuildNumber(*play.buildVersion);
        if (!n) {
            Log::Error("Version check: the store's buildVersion \"" + play.buildVersion->substr(0, 40) +
                           "\" is not a whole number",
                       this);
            return;
        }
        storeBuild = *n;
    }
    const std::int32_t localBuild = ReadBuildNumber(GameVersion::Android_BuildNumber).value_or(0);

    // A higher store build is enough by itself, and the version texts are then not looked at. With
    // store build 12 and local build 10 the menu opens at once; with 10 and 10, store version
    // "1.3" against "1.2.9" opens it because 3 is above 2.
    if (storeBuild <= localBuild) {
        if (!play.appVersion) {
            Log::Error("Version check: the store record has no appVersion", this);
            return;
        }
        const std::string& mine = engine::Application::Version();
        // Letters would count as digits by their character codes; a text
        // that is not plainly numbered offers nothing rather than a guess.
        if (!IsPlainVersion(*play.appVersion) || !IsPlainVersion(mine)) {
            Log::Warning("Version check: cannot compare store version \"" + play.appVersion->substr(0, 40) +
                             "\" with \"" + mine.substr(0, 40) + "\": versions are digits and dots",
                         this);
            return;
        }
        // Equal versions give 0 and older ones -1, so neither is offered.
        if (VersionCompare(*play.appVersion, mine) < 1) return;
    }
    ShowMenu(play);
    onVersionCheckUpdateAvailable.Invoke(play);
}

bool VersionChecker::IsPlainVersion(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

std::int32_t VersionChecker::VersionCompare(const std::string& version, const std::string& other) {
    const std::vector<std::uint16_t> v1 = CodeUnits(version);
    const std::vector<std::uint16_t> v2 = CodeUnits(other);
    constexpr std::uint16_t kDot = '.';
    constexpr std::uint32_t kZero = '0';
    // Components wrap around as 32-bit integers do; unsigned arithmetic
    // gives that wrap without undefined behaviour.
    auto step = [](std::uint32_t acc, std::uint16_t unit) { return acc * 10u + (std::uint32_t{unit} - kZero); };
    std::size_t i = 0, j = 0;
    // Each pass compares one component, and a text that has run out supplies 0. "1.10" is newer
    // than "1.9" because 10 is above 9, and "1.2" equals "1.2.0" because the missing third
    // component reads as 0. The loop returns 0 only when both texts are used up.
    for (;;) {
        std::uint32_t a = 0;
        if (i < v1.size()) {
            while (i < v1.size() && v1[i] != kDot) a = step(a, v1[i++]);
        } else if (j >= v2.size()) {
            return 0;
        }
        std::uint32_t b = 0;
        while (j < v2.size() && v2[j] != kDot) b = step(b, v2[j++]);
        // The wrapped sum is read as signed before comparing, so a component of 4294967296 counts
        // as 0.
        const auto sa = static_cast<std::int32_t>(a);
        const auto sb = static_cast<std::int32_t>(b);
        if (sa > sb) return 1;
        if (sb > sa) return -1;
        ++i;
        ++j;
    }
}

void VersionChecker::ShowMenu(const GameData& playStoreData) {
    // A missing menu or text is logged and the rest still runs; only a missing button ends the
    // method, as there is nothing to attach the click to.
    if (updateMenu)
        updateMenu->SetActive(true);
    else
        Log::Error("Version check: updateMenu is not set", this);
    if (descriptionText)
        descriptionText->SetText(engine::ToUpperInvariant(playStoreData.description.value_or("")));
    else
        Log::Error("Version check: descriptionText is not set", this);
    if (!updateButton) {
        Log::Error("Version check: updateButton is not set", this);
        return;
    }
    // One click action at a time: the one from an earlier check goes.
    if (auto old = clickEvent_.lock()) old->RemoveListener(clickListener_);
    // Emptied before the early return below, so that no old event stays paired with
    // clickListener_.
    clickEvent_.reset();
    const auto& event = updateButton->OnClick();
    if (!event) return;
    std::string url = playStoreData.storeURL.value_or("");
    engine::Ref<VersionChecker> self(this);
    // The listener holds its own copy of the address and looks the checker up on each click, so a
    // click after the checker is gone does nothing.
    clickListener_ = event->AddListener([self, url] {
        if (VersionChecker* checker = self.Get()) checker->OpenStorePage(url);
    });
    // Kept together with clickListener_, as the id is used to remove the listener from this very
    // event. The weak pointer does not keep the event alive.
    clickEvent_ = event;
}

void VersionChecker::OpenStorePage(const std::string& url) {
    engine::UrlCheck where = engine::UrlPolicy::Check(url);
    const auto& schemes = OnlineSettings::Current().storeSchemes;
    // Both conditions must hold: the URL policy allows the address and its scheme is listed in
    // storeSchemes. Listing a scheme there cannot open what the policy refuses.
    if (!where.allowed || std::find(schemes.begin(), schemes.end(), where.scheme) == schemes.end()) {
        Log::Warning("Version check: not opening the store page \"" + url.substr(0, 120) +
                         "\": not an address of an allowed store scheme",
                     this);
        return;
    }
    // Opens the address as the check returned it, not the text from the record.
    engine::Application::OpenURL(where.url);
}

void VersionChecker::PrintCurrentStoreData() {
    Log::Debug(storeData ? storeData->ToJson(true) : std::string("null"), this);
}
