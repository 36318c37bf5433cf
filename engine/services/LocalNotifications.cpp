/*
 * Keeps channels, pending and delivered notifications in a per-world system and mirrors them to a
 * JSON file. Calls that read or change these lists go through Service, which loads the file on
 * first use; a change made by such a call is followed by a rewrite of the whole file. DeliverDue
 * moves entries whose time has come from pending to delivered, saves, then tells the listeners; it
 * runs on opening and at frame start. OnDelivered, NowMs and SetWallClockBase reach the system
 * without opening it, so a listener and a clock base can be in place before the first delivery.
 */
#include "engine/services/LocalNotifications.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// One flag for the whole process: it outlives a world and applies to the next one's service too.
bool g_verbose = false;

// Counts bytes, not characters, so a cut can fall inside a multi-byte UTF-8 character; WriteString
// then writes U+FFFD for each leftover byte.
std::string Cut(std::string text) {
    if (text.size() > LocalNotifications::kMaxTextBytes) text.resize(LocalNotifications::kMaxTextBytes);
    return text;
}

// Reads what this code writes; anything else is a fault of the file.
template <class T>
T Member(const nlohmann::json& j, const char* name) {
    // On a JSON value that is not an object, find gives end(), so that case too is reported as a
    // missing member. A member of the wrong type throws from get instead; Load catches both.
    auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(std::string("missing \"") + name + "\"");
    return it->get<T>();
}

// No member is optional: one added here makes files written without it fail to load, and Load then
// moves them aside.
NotificationChannel ChannelFrom(const nlohmann::json& j) {
    NotificationChannel c;
    c.id = Member<std::string>(j, "id");
    c.name = Member<std::string>(j, "name");
    c.description = Member<std::string>(j, "description");
    c.importance = Member<int>(j, "importance");
    c.badge = Member<bool>(j, "badge");
    c.lights = Member<bool>(j, "lights");
    c.vibration = Member<bool>(j, "vibration");
    c.bypassDoNotDisturb = Member<bool>(j, "bypassDoNotDisturb");
    c.lockScreenVisibility = Member<std::string>(j, "lockScreenVisibility");
    return c;
}

LocalNotification NotificationFrom(const nlohmann::json& j) {
    LocalNotification n;
    n.id = Member<std::int64_t>(j, "id");
    n.channel = Member<std::string>(j, "channel");
    // Cut again on reading: the file may hold longer text than Send lets through, and a U+FFFD
    // written for one bad byte takes three bytes when read back.
    n.title = Cut(Member<std::string>(j, "title"));
    n.text = Cut(Member<std::string>(j, "text"));
    n.smallIcon = Member<std::string>(j, "smallIcon");
    n.largeIcon = Member<std::string>(j, "largeIcon");
    n.group = Member<std::string>(j, "group");
    n.groupSummary = Member<bool>(j, "groupSummary");
    n.autoCancel = Member<bool>(j, "autoCancel");
    n.fireTimeMs = Member<std::int64_t>(j, "fireTimeMs");
    n.deliveredTimeMs = Member<std::int64_t>(j, "deliveredTimeMs");
    return n;
}

std::string Describe(const LocalNotification& n) {
    return "#" + std::to_string(n.id) + " on \"" + n.channel + "\" \"" + n.title + "\": \"" + n.text + "\" at " +
           LocalNotifications::DateTimeText(n.fireTimeMs);
}


// A JSON string; bytes that are not well-formed UTF-8 become U+FFFD, so the
// file always reads back.
void WriteString(std::string& out, const std::string& s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const Utf8Sequence seq = Utf8Next(std::string_view(s).substr(i));
        if (seq.valid) {
            out.append(s, i, seq.length);
            i += seq.length;
        } else {
            out += "\\ufffd";  // one for each bad byte
            // Moves on by one byte only, so a good character right after a bad byte is still
            // found.
            ++i;
        }
    }
    out += '"';
}

// The name goes out unescaped, so it must be plain text such as the literals used below. Set first
// for the opening member of an object, which takes no comma.
void WriteField(std::string& out, const char* name, const std::string& value, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
    WriteString(out, value);
}
void WriteField(std::string& out, const char* name, std::int64_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += std::to_string(value);
}
// A char pointer given as the value would choose this overload, since pointer to bool is a
// built-in conversion and std::string is not; pass a std::string for text.
void WriteField(std::string& out, const char* name, bool value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += value ? "true" : "false";
}

void WriteChannel(std::string& out, const NotificationChannel& c) {
    out += '{';
    WriteField(out, "id", c.id, true);
    WriteField(out, "name", c.name);
    WriteField(out, "description", c.description);
    // The cast is needed: a plain int converts equally well to the 64-bit and the bool overload,
    // and the call would be ambiguous.
    WriteField(out, "importance", static_cast<std::int64_t>(c.importance));
    WriteField(out, "badge", c.badge);
    WriteField(out, "lights", c.lights);
    WriteField(out, "vibration", c.vibration);
    WriteField(out, "bypassDoNotDisturb", c.bypassDoNotDisturb);
    WriteField(out, "lockScreenVisibility", c.lockScreenVisibility);
    out += '}';
}

void WriteNotification(std::string& out, const LocalNotification& n) {
    // The id is written by hand because the number overload of WriteField begins with a comma,
    // which may not follow the opening brace.
    out += "{\"id\":" + std::to_string(n.id);
    WriteField(out, "channel", n.channel);
    WriteField(out, "title", n.title);
    WriteField(out, "text", n.text);
    WriteField(out, "smallIcon", n.smallIcon);
    WriteField(out, "largeIcon", n.largeIcon);
    WriteField(out, "group", n.group);
    WriteField(out, "groupSummary", n.groupSummary);
    WriteField(out, "autoCancel", n.autoCancel);
    WriteField(out, "fireTimeMs", n.fireTimeMs);
    WriteField(out, "deliveredTimeMs", n.deliveredTimeMs);
    out += '}';
}

// The service of one world: a system so that delivery runs at every frame start.
class NotificationService final : public System {
public:
    NotificationService() {
        base = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    }

    int Order() const override { return 600; }
    void FrameStart(float) override { DeliverDue(); }

    std::int64_t Now() const {
        World* w = World::Current();
        double seconds = w ? w->GetClock().Now() : 0.0;
        // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0166 s gives 16.6 + 0.5
        // = 17.1, so 17. Without a world the result is the base alone.
        return base + static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
    }

    void EnsureOpen() {
        if (opened) return;
        // Set before loading and delivering: DeliverDue does nothing while this is false, and a
        // listener it raises may call back into the service, which must not load the file a second
        // time.
        opened = true;
        file.clear();
        // With no data folder the path stays empty, which makes Load and Save return at once.
        if (!Application::DataPath().empty()) file = std::filesystem::path(Application::DataPath()) / LocalNotifications::kFileName;
        Load();
        DeliverDue();
    }

    void Load() {
        if (file.empty()) return;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return;
        try {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Copying through rdbuf does not touch the flags of the input stream itself, so what
            // this catches is a file that could not be opened.
            if (!in.good() && !in.eof()) throw std::runtime_error("the file cannot be read");
            auto doc = nlohmann::json::parse(text.str());
            if (!doc.is_object() || Member<int>(doc, "version") != 1) throw std::runtime_error("not a notifications file");
            // Everything is read into locals first and moved to the members only at the end, so an
            // error halfway leaves no half-loaded lists.
            std::vector<NotificationChannel> c;
            std::vector<LocalNotification> p, d;
            for (const auto& j : Member<nlohmann::json>(doc, "channels")) c.push_back(ChannelFrom(j));
            for (const auto& j : Member<nlohmann::json>(doc, "pending")) p.push_back(NotificationFrom(j));
            for (const auto& j : Member<nlohmann::json>(doc, "delivered")) d.push_back(NotificationFrom(j));
            std::int64_t next = Member<std::int64_t>(doc, "nextId");
            if (c.size() > LocalNotifications::kMaxChannels) c.resize(LocalNotifications::kMaxChannels);
            // New entries are appended, so the front holds the oldest; 300 stored pending ones
            // lose the first 44.
            if (p.size() > LocalNotifications::kMaxPending) p.erase(p.begin(), p.end() - LocalNotifications::kMaxPending);
            if (d.size() > LocalNotifications::kMaxDelivered) d.erase(d.begin(), d.end() - LocalNotifications::kMaxDelivered);
            // No new id may repeat one still listed, even if the stored counter is behind: with
            // nextId 5 and a pending id 9, the next is 10. The floor of 1 below keeps 0 free as
            // Send's sign of failure.
            for (const auto& n : p) next = std::max(next, n.id + 1);
            for (const auto& n : d) next = std::max(next, n.id + 1);
            channels = std::move(c);
            pending = std::move(p);
            delivered = std::move(d);
            nextId = std::max<std::int64_t>(1, next);
        } catch (const std::exception& e) {
            // Kept for a look, never deleted: the service starts over beside it.
            const std::filesystem::path aside = MoveAside(file);
            Log::Error("Notifications file " + file.string() + " is unreadable (" + e.what() + "); " +
                       (aside.empty() ? std::string("it cannot be moved aside")
                                      : "moved aside as " + aside.filename().string()) +
                       ", starting with no notifications");
        }
    }

    void Save() {
        if (file.empty()) return;
        // Written by hand: the whole list goes out at every change, so this is the hot path.
        std::string text;
        // Only an estimate to avoid regrowing: ten notifications reserve 256 + 3200 = 3456 bytes,
        // and longer texts still fit.
        text.reserve(256 + 320 * (pending.size() + delivered.size()));
        text += "{\"version\":1,\"nextId\":" + std::to_string(nextId) + ",\"channels\":[";
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (i) text += ',';
            WriteChannel(text, channels[i]);
        }
        text += "],\"pending\":[";
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (i) text += ',';
            WriteNotification(text, pending[i]);
        }
        text += "],\"delivered\":[";
        for (std::size_t i = 0; i < delivered.size(); ++i) {
            if (i) text += ',';
            WriteNotification(text, delivered[i]);
        }
        text += "]}";
        std::string error;
        if (!WriteFileAtomically(file, text, error, {.createFolders = true, .sync = false, .mode = {}})) {
            // Logged once per run of failures; a later successful save clears the flag, and the
            // next failure is logged again.
            if (!saveFailed) Log::Error("Notifications " + error + "; kept in memory");
            saveFailed = true;
            return;
        }
        saveFailed = false;
    }

    void DeliverDue() {
        if (!opened || pending.empty()) return;
        std::int64_t now = Now();
        std::vector<LocalNotification> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->fireTimeMs <= now) {
                due.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) return;
        // Late notifications go out in the order they were meant to fire, not the order posted;
        // equal times fall back to the id.
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            return a.fireTimeMs != b.fireTimeMs ? a.fireTimeMs < b.fireTimeMs : a.id < b.id;
        });
        for (auto& n : due) {
            n.deliveredTimeMs = now;
            // Copied, not moved, because the same entries are handed to the listeners below.
            delivered.push_back(n);
        }
        // Trims the record only: if 70 fall due at once, 64 stay listed but all 70 are raised.
        if (delivered.size() > LocalNotifications::kMaxDelivered)
            delivered.erase(delivered.begin(), delivered.end() - LocalNotifications::kMaxDelivered);
        // Saved before the listeners run, so a crash in one does not bring the same notifications
        // back as pending. The loop walks the local list, so listeners may send or cancel
        // meanwhile.
        Save();
        for (const auto& n : due) {
            if (g_verbose) Log::Debug("[notifications] delivered " + Describe(n));
            onDelivered.Raise(n);
        }
    }

    std::int64_t base = 0;
    bool opened = false;
    bool saveFailed = false;
    std::filesystem::path file;
    std::int64_t nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> pending;
    std::vector<LocalNotification> delivered;
    Event<const LocalNotification&> onDelivered;
};

// The way in for whatever needs the lists: it creates the system if the world has none and makes
// sure the file has been read.
NotificationService& Service() {
    auto& s = *World::Require().EnsureSystem<NotificationService>();
    s.EnsureOpen();
    return s;
}

}  // namespace

void LocalNotifications::Open() { Service(); }

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto& s = Service();
    if (channel.id.empty()) {
        Log::Warning("A notification channel needs an id");
        return false;
    }
    // A known id is overwritten in place before the limit is checked, so a channel can still be
    // changed when the list is full.
    for (auto& c : s.channels)
        if (c.id == channel.id) {
            c = channel;
            s.Save();
            return true;
        }
    if (s.channels.size() >= kMaxChannels) {
        Log::Warning("Notification channel \"" + channel.id + "\" refused: at most 64 channels");
        return false;
    }
    s.channels.push_back(channel);
    s.Save();
    if (g_verbose) Log::Debug("[notifications] channel \"" + channel.id + "\" (" + channel.name + ") registered");
    return true;
}

std::int64_t LocalNotifications::Send(LocalNotification notification, const std::string& channelId) {
    auto& s = Service();
    bool known = std::any_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == channelId; });
    if (!known) {
        Log::Warning("Notification \"" + notification.title.substr(0, 120) + "\" dropped: channel \"" + channelId +
                     "\" is not registered");
        return 0;
    }
    // Whatever id the caller filled in is replaced. Dropped notifications returned above, so they
    // use up no number.
    notification.id = s.nextId++;
    notification.channel = channelId;
    notification.title = Cut(std::move(notification.title));
    notification.text = Cut(std::move(notification.text));
    notification.deliveredTimeMs = 0;
    if (s.pending.size() >= kMaxPending) {
        // The device keeps a bounded list: the earliest posted makes room.
        auto oldest = std::min_element(s.pending.begin(), s.pending.end(),
                                       [](const auto& a, const auto& b) { return a.id < b.id; });
        Log::Warning("Notification " + Describe(*oldest) + " dropped: at most 256 pending");
        s.pending.erase(oldest);
    }
    // A fire time already past is accepted too; the notification then goes out at the next frame
    // start, not within this call.
    s.pending.push_back(notification);
    s.Save();
    if (g_verbose) Log::Debug("[notifications] posted " + Describe(notification));
    return notification.id;
}

// Delivered notifications and the id counter stay as they are; with nothing pending the file is
// not rewritten.
void LocalNotifications::CancelAllScheduled() {
    auto& s = Service();
    if (g_verbose) Log::Debug("[notifications] cancelled " + std::to_string(s.pending.size()) + " pending");
    if (s.pending.empty()) return;
    s.pending.clear();
    s.Save();
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return Service().channels; }

std::vector<LocalNotification> LocalNotifications::Pending() {
    // Sorts a copy, so the service's own list keeps its posting order, which the trimming in Load
    // relies on.
    auto list = Service().pending;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.fireTimeMs != b.fireTimeMs ? a.fireTimeMs < b.fireTimeMs : a.id < b.id;
    });
    return list;
}

std::vector<LocalNotification> LocalNotifications::Delivered() { return Service().delivered; }

Event<const LocalNotification&>& LocalNotifications::OnDelivered() {
    // Does not open the service: opening may deliver overdue notifications at once, before the
    // caller has had a chance to subscribe.
    return World::Require().EnsureSystem<NotificationService>()->onDelivered;
}

std::int64_t LocalNotifications::NowMs() { return World::Require().EnsureSystem<NotificationService>()->Now(); }

void LocalNotifications::SetWallClockBase(std::int64_t epochMs) {
    World::Require().EnsureSystem<NotificationService>()->base = epochMs;
}

std::string LocalNotifications::DateTimeText(std::int64_t epochMs) {
    // Whole seconds only, the rest is cut off: 1999 ms shows as second 1. If the time cannot be
    // converted, the plain number is given.
    std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::to_string(epochMs);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    return buffer;
}

void LocalNotifications::SetVerbose(bool on) { g_verbose = on; }

}  // namespace engine
