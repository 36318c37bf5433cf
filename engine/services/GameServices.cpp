/*
 * Talks to the game services over HTTP for one world: anonymous sign-in, player names,
 * leaderboards and remote settings. A coroutine checks its arguments, builds a path and body and
 * awaits CallAsync, which turns the response into a JSON object or an error text. The helpers at
 * the top then read the answer field by field and throw on a wrong shape. Sign-in has to succeed
 * first, since the other calls carry its session token. The session and the fetched settings are
 * also written to the data folder, from which InitializeAsync reloads them.
 */
#include "engine/services/GameServices.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/OutsideInput.h"
#include "engine/services/Application.h"

#include "contract/ServicesContract.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace field = contract::field;
namespace param = contract::param;

namespace {

// A URL may start with this in place of the base address of the services; ExpandUrl swaps it for
// the configured one.
constexpr const char* kServicesPlaceholder = "${services}";
// Opens the error text when a request brought no usable response. CallAsync writes it and
// FetchConfigsAsync looks for it to choose the cached settings, so both must go on sharing this
// constant.
constexpr const char* kNoAnswer = "no_answer";
// FetchConfigsAsync compares a failure with this whole text, so details added where CallAsync
// reports it would end the fallback to cached settings.
constexpr const char* kServicesOff = "services_off: the game services are off";
constexpr std::size_t kMaxTokenBytes = 256;
// Bounds both a response body and the cached settings file, at 512 * 1024 = 524288 bytes.
constexpr std::size_t kMaxAnswerBytes = 512 * 1024;

// compare() clips its length to what s holds, so an s shorter than the prefix is simply unequal;
// nothing is read past its end.
bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Ids the services accept: 1 to 64 of A-Z a-z 0-9 _ -.
bool IsId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// A session token goes into a header: printable ASCII without spaces only.
bool IsToken(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenBytes) return false;
    // Bytes of non-ASCII text fail on either kind of platform: where char is signed they are
    // negative and so <= ' ', where it is unsigned they are above '~'. Line breaks fail too, which
    // would otherwise end the header early.
    for (char c : token)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Shortens outside text for logs and error messages. The first cut bounds the work before
// sanitizing: with the default n of 200, no more than 800 bytes reach SanitizeName, however long
// the text is.
std::string Bounded(std::string_view text, std::size_t n = 200) {
    return OutsideInput::SanitizeName(text.substr(0, n * 4), n);
}

// Never returns, so callers use the checked value right after the test, as ReadCount does with *n.
// The "bad_answer" prefix is the one CallAsync also gives to a body that is not a JSON object.
[[noreturn]] void BadAnswer(const std::string& what) {
    throw std::runtime_error("bad_answer: " + what);
}

// Looks up a field without throwing: a missing field and a j that is not an object both give the
// shared null. Lookups can therefore be chained, as CallAsync does for the kind inside the error.
// Otherwise the result refers into j, so j must outlive it and must not be a temporary.
const Json& Member(const Json& j, const char* name) {
    static const Json kNull;
    if (!j.is_object()) return kNull;
    auto it = j.find(name);
    return it == j.end() ? kNull : *it;
}

std::string ReadId(const Json& j, const char* name) {
    const Json& v = Member(j, name);
    if (!v.is_string() || !IsId(v.get_ref<const std::string&>())) BadAnswer(std::string(name) + " is not an id");
    return v.get<std::string>();
}

// Accepts whole numbers from 0 to the largest int, which is what makes the narrowing cast below
// lossless. A missing field is null and fails like a wrong type.
int ReadCount(const Json& j, const char* name) {
    auto n = OutsideInput::WholeNumber(Member(j, name), 0, std::numeric_limits<int>::max());
    if (!n) BadAnswer(std::string(name) + " is not a count");
    return static_cast<int>(*n);
}

// Id, name, rank and score are required and throw when missing or wrong. The time and the metadata
// are optional: a time that is not a text is passed over, while metadata that is present but
// malformed throws.
LeaderboardEntry ReadEntry(const Json& j) {
    if (!j.is_object()) BadAnswer("an entry is not an object");
    LeaderboardEntry e;
    e.playerId = ReadId(j, field::kPlayerId);
    const Json& name = Member(j, field::kPlayerName);
    if (!name.is_string()) BadAnswer("playerName is not a text");
    // The services add "#" and four digits to the name the player chose.
    e.playerName = OutsideInput::SanitizeName(name.get_ref<const std::string&>(), 40);
    e.rank = ReadCount(j, field::kRank);
    auto score = OutsideInput::FiniteNumber(Member(j, field::kScore));
    if (!score) BadAnswer("score is not a finite number");
    e.score = *score;
    const Json& when = Member(j, field::kUpdatedTime);
    if (when.is_string()) e.updatedTime = Bounded(when.get_ref<const std::string&>(), 64);
    const Json& meta = Member(j, field::kMetadata);
    // Metadata is checked against the limits, rebuilt as an object and kept as JSON text, so what
    // is stored is the checked copy and not the text that arrived. Missing or null metadata leaves
    // the field unset.
    if (!meta.is_null()) {
        std::string error;
        MetadataLimits limits;
        limits.maxEntries = 32;
        limits.maxValueBytes = 1024;
        auto m = OutsideInput::Metadata(meta, error, limits);
        if (!m) BadAnswer("metadata: " + error);
        Json obj = Json::object();
        for (const auto& [k, v] : *m) obj[k] = v;
        e.metadata = obj.dump();
    }
    return e;
}

// One malformed entry throws and so fails the whole list; no partial result is returned.
std::vector<LeaderboardEntry> ReadEntries(const Json& j, std::size_t maxEntries) {
    const Json& list = Member(j, field::kResults);
    if (!list.is_array()) BadAnswer("results is not a list");
    std::vector<LeaderboardEntry> out;
    for (const Json* e : OutsideInput::Entries(list, maxEntries)) out.push_back(ReadEntry(*e));
    return out;
}

LeaderboardScoresPage ReadPage(const Json& j, std::size_t maxEntries) {
    LeaderboardScoresPage p;
    p.offset = ReadCount(j, field::kOffset);
    p.limit = ReadCount(j, field::kLimit);
    p.total = ReadCount(j, field::kTotal);
    p.results = ReadEntries(j, maxEntries);
    return p;
}

Json EntriesJson(const std::vector<LeaderboardEntry>& entries) {
    Json a = Json::array();
    for (const auto& e : entries) a.push_back(e.ToJson());
    return a;
}

// Builds the query text from the parts that have a value. Values of 20, unset and 10 for the names
// a, b and c give "?a=20&c=10"; with nothing set the result is empty and the path stays bare.
// Values are not percent-encoded, which is enough for the numbers and true/false that the callers
// here pass; free text would need encoding first.
std::string Query(std::initializer_list<std::pair<const char*, std::optional<std::string>>> parts) {
    std::string q;
    for (const auto& [name, value] : parts) {
        if (!value) continue;
        q += q.empty() ? "?" : "&";
        q += name;
        q += "=";
        q += *value;
    }
    return q;
}

std::optional<std::string> Text(std::optional<int> v) {
    return v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt;
}
// Unset and false differ: false is sent as "false", while unset leaves the parameter out, so that
// the services decide.
std::optional<std::string> Text(std::optional<bool> v) {
    return v ? std::optional<std::string>(*v ? "true" : "false") : std::nullopt;
}

std::string PageQuery(const GetScoresOptions& options) {
    return Query({{param::kOffset, Text(options.offset)},
                  {param::kLimit, Text(options.limit)},
                  {param::kIncludeMetadata, Text(options.includeMetadata)}});
}

// Must run before an id is put into a request path. The accepted characters include no slash,
// question mark or percent sign, so an id that passes stays one path segment. The refused id is
// bounded before it enters the message.
void CheckId(const std::string& id, const char* what) {
    if (!IsId(id))
        throw std::runtime_error(std::string("bad_request: ") + what + " \"" + Bounded(id, 64) + "\" is not an id");
}

// The session and the cached settings are the player's own: only they may
// read them, and a power cut must not leave them empty.
constexpr FileWriteOptions kPrivateFile{.createFolders = true, .sync = true, .mode = 0600};

// Gives nothing for a file that is missing, unreadable or larger than maxBytes, without telling
// these apart or logging. The size is asked first, so an oversized file is never loaded.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An empty path means that no data folder is set. Callers must test for it before touching the
// disk; with the name alone, the file would land in the working directory.
std::filesystem::path DataFile(const char* name) {
    const std::string& data = Application::DataPath();
    if (data.empty()) return {};
    return std::filesystem::path(data) / name;
}

void WrongType(const std::string& key, const char* type) {
    Log::Warning("Remote value \"" + Bounded(key, 64) + "\" is not " + type + "; using the default");
}

// A null value counts as missing, so HasKey says false and the getters return their default
// without a warning. The pointer refers into settings and is good only until these are replaced.
const Json* Setting(const Json& settings, const std::string& key) {
    if (!settings.is_object()) return nullptr;
    auto it = settings.find(key);
    return it == settings.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

// ---- records ----

Json LeaderboardEntry::ToJson() const {
    Json j = {{field::kPlayerId, playerId},
              {field::kPlayerName, playerName},
              {field::kRank, rank},
              {field::kScore, score},
              {field::kUpdatedTime, updatedTime}};
    // The metadata is already JSON text, so it goes in as a string and not as a nested object.
    // Without metadata the field is left out rather than written as null.
    if (metadata) j[field::kMetadata] = *metadata;
    return j;
}

Json LeaderboardScores::ToJson() const {
    return {{field::kResults, EntriesJson(results)}};
}

Json LeaderboardScoresPage::ToJson() const {
    return {{field::kOffset, offset},
            {field::kLimit, limit},
            {field::kTotal, total},
            {field::kResults, EntriesJson(results)}};
}

// The base class writes the page fields and only the version is added here, so a new page field
// needs no change in this method.
Json LeaderboardVersionScoresPage::ToJson() const {
    Json j = LeaderboardScoresPage::ToJson();
    j[field::kVersionId] = versionId;
    return j;
}

Json LeaderboardScoresWithNotFound::ToJson() const {
    return {{field::kResults, EntriesJson(results)}, {field::kNotFound, notFound}};
}

Json LeaderboardVersions::ToJson() const {
    Json a = Json::array();
    // Each version becomes an object with one id field. The list is written under kResults like
    // the other records, whereas FromJson takes it from kVersions of the answer.
    for (const auto& v : results) a.push_back({{field::kId, v.id}});
    return {{field::kResults, a}};
}

LeaderboardEntry LeaderboardEntry::FromJson(const Json& answer) {
    return ReadEntry(answer);
}

LeaderboardScores LeaderboardScores::FromJson(const Json& answer, std::size_t maxEntries) {
    return LeaderboardScores{ReadEntries(answer, maxEntries)};
}

LeaderboardScoresPage LeaderboardScoresPage::FromJson(const Json& answer, std::size_t maxEntries) {
    return ReadPage(answer, maxEntries);
}

LeaderboardScoresWithNotFound LeaderboardScoresWithNotFound::FromJson(const Json& answer, std::size_t maxEntries) {
    LeaderboardScoresWithNotFound out;
    out.results = ReadEntries(answer, maxEntries);
    // The list of players without a score may be missing, which leaves notFound empty. If it is
    // there, a single element that is not an id rejects the whole answer.
    const Json& missing = Member(answer, field::kNotFound);
    if (!missing.is_null()) {
        if (!missing.is_array()) BadAnswer("notFound is not a list");
        for (const Json* id : OutsideInput::Entries(missing, maxEntries)) {
            if (!id->is_string() || !IsId(id->get_ref<const std::string&>())) BadAnswer("notFound holds a non-id");
            out.notFound.push_back(id->get<std::string>());
        }
    }
    return out;
}

LeaderboardVersions LeaderboardVersions::FromJson(const Json& answer, std::size_t maxEntries) {
    const Json& list = Member(answer, field::kVersions);
    if (!list.is_array()) BadAnswer("versions is not a list");
    LeaderboardVersions out;
    for (const Json* v : OutsideInput::Entries(list, maxEntries)) out.results.push_back({ReadId(*v, field::kId)});
    return out;
}

// ---- configuration ----

std::string RuntimeConfig::config() const {
    return settings.dump();
}

bool RuntimeConfig::HasKey(const std::string& key) const {
    return Setting(settings, key) != nullptr;
}

// A missing key gives the default silently; a value of the wrong type or out of range gives it
// with a warning. For example 3000000000 does not fit an int and yields the default here, while
// GetLong returns it.
int RuntimeConfig::GetInt(const std::string& key, int defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    auto n = OutsideInput::WholeNumber(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) {
        WrongType(key, "a whole number");
        return defaultValue;
    }
    return static_cast<int>(*n);
}

float RuntimeConfig::GetFloat(const std::string& key, float defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    auto n = OutsideInput::FiniteNumber(*v);
    // The range is tested as a double before the cast. 1e39 is a finite double but lies above the
    // largest float, about 3.4e38, and converting it would be undefined.
    if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) {
        WrongType(key, "a number");
        return defaultValue;
    }
    return static_cast<float>(*n);
}

bool RuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    if (!v->is_boolean()) {
        WrongType(key, "true or false");
        return defaultValue;
    }
    return v->get<bool>();
}

std::string RuntimeConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    if (!v->is_string()) {
        WrongType(key, "a text");
        return defaultValue;
    }
    return v->get<std::string>();
}

std::int64_t RuntimeConfig::GetLong(const std::string& key, std::int64_t defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    auto n = OutsideInput::WholeNumber(*v, std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max());
    if (!n) {
        WrongType(key, "a whole number");
        return defaultValue;
    }
    return *n;
}

// Accepts two forms. An object, list, number or boolean is written out as JSON text; a text must
// itself parse as JSON and is returned exactly as stored. The text {"a":1} therefore comes back
// unchanged, while the text hello gives the default and a warning.
std::string RuntimeConfig::GetJson(const std::string& key, const std::string& defaultValue) const {
    const Json* v = Setting(settings, key);
    if (!v) return defaultValue;
    if (!v->is_string()) return v->dump();
    Json parsed;
    std::string error;
    if (!OutsideInput::ParseJson(v->get_ref<const std::string&>(), parsed, error)) {
        WrongType(key, "JSON text");
        return defaultValue;
    }
    return v->get<std::string>();
}

// ---- the client ----

GameServices& GameServices::Of(World& world) {
    // The client is made on first use and handed to the world, which owns it from then on; later
    // calls find the same object and with it the same session.
    if (auto* s = world.GetSystem<GameServices>()) return *s;
    return *world.AddSystem(std::make_unique<GameServices>(world));
}

GameServices& GameServices::Current() {
    return Of(World::Require());
}

// A URL without the placeholder is returned as it is. With it, trailing slashes of the base are
// dropped, so a base of "B//" and "${services}/x" give "B/x". The result is empty when there is no
// world or no base address, so callers must be ready for an empty URL.
std::string GameServices::ExpandUrl(const std::string& url) {
    if (!StartsWith(url, kServicesPlaceholder)) return url;
    World* w = World::Current();
    std::string base = w ? Of(*w).Settings().baseUrl : std::string();
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + url.substr(std::string_view(kServicesPlaceholder).size());
}

// Does its work at once and returns a task that is already finished. Being switched off is
// reported through the task, not thrown, and does not set initialized_, so a later call with a
// base address still loads the files. Once loaded they are not read again, which keeps a repeated
// call from overwriting newer settings with cached ones.
Task<void> GameServices::InitializeAsync() {
    TaskSource<void> done;
    if (settings_.baseUrl.empty()) {
        done.SetError(kServicesOff);
        return done.GetTask();
    }
    if (!initialized_) {
        LoadSession();
        LoadConfigCache();
        initialized_ = true;
    }
    done.SetDone();
    return done.GetTask();
}

// Only fills storedToken_, which the next sign-in offers to the services; it does not sign the
// player in. A file that holds no valid token is reported and otherwise treated as absent.
void GameServices::LoadSession() {
    auto path = DataFile(kSessionFileName);
    if (path.empty()) return;
    // The two extra bytes leave room for a line ending: SaveSession writes at most 256 + 1 bytes,
    // and a file ending in "\r\n" fits as well.
    auto text = ReadSmallFile(path, kMaxTokenBytes + 2);
    if (!text) return;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    if (IsToken(*text))
        storedToken_ = *text;
    else
        Log::Warning("The stored services session \"" + path.string() + "\" is not one; a new player will be made");
}

void GameServices::SaveSession() const {
    auto path = DataFile(kSessionFileName);
    // Without a data folder the session lasts for this run only. An empty token is not written, so
    // it cannot replace a stored one.
    if (path.empty() || sessionToken_.empty()) return;
    std::string error;
    if (!WriteFileAtomically(path, sessionToken_ + "\n", error, kPrivateFile))
        Log::Warning("Could not store the services session: " + error + "; the next run signs in anew");
}

// Returns true only if config_ was replaced. On each failure config_ stays as it was, and
// FetchConfigsAsync depends on this when it goes on to look at the current origin.
bool GameServices::LoadConfigCache() {
    auto path = DataFile(kConfigCacheFileName);
    if (path.empty()) return false;
    auto text = ReadSmallFile(path, kMaxAnswerBytes);
    if (!text) return false;
    Json j;
    std::string error;
    if (!OutsideInput::ParseJson(*text, j, error) || !j.is_object() || !j.contains("settings") ||
        !j[field::kSettings].is_object()) {
        Log::Warning("The cached remote configuration \"" + path.string() + "\" is unreadable; it is ignored");
        return false;
    }
    config_.settings = j[field::kSettings];
    config_.origin = ConfigOrigin::Cached;
    return true;
}

// Writes whatever config_ holds now, so new settings must be applied before this is called. A
// failed write is only a warning, since the settings in memory still apply.
void GameServices::SaveConfigCache() const {
    auto path = DataFile(kConfigCacheFileName);
    if (path.empty()) return;
    Json j = {{field::kSettings, config_.settings}};
    std::string error;
    if (!WriteFileAtomically(path, j.dump(), error, kPrivateFile))
        Log::Warning("Could not cache the remote configuration: " + error);
}

// Forgets the current session but leaves storedToken_ and the session file alone, so a later
// sign-in still offers the earlier token. Remote settings are not touched either.
void GameServices::SignOut() {
    signedIn_ = false;
    playerId_.clear();
    sessionToken_.clear();
    playerName_.reset();
}

// The single way out to the services. It does not throw for a failed call: each outcome settles
// the returned task, with the parsed object or with an error text that begins with its kind. The
// path is appended to the base address as given, so it must already carry its query.
Task<Json> GameServices::CallAsync(std::string method, std::string path, std::optional<Json> body, bool authenticated) {
    TaskSource<Json> result;
    if (settings_.baseUrl.empty()) {
        result.SetError(kServicesOff);
        return result.GetTask();
    }
    // Refused before anything is sent, since without a session there is no token to put in the
    // header.
    if (authenticated && !signedIn_) {
        result.SetError(kNotSignedIn);
        return result.GetTask();
    }
    HttpRequest request;
    request.method = std::move(method);
    request.url = settings_.baseUrl + path;
    request.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxBodyBytes = kMaxAnswerBytes;
    request.headers.push_back({"Accept", "application/json"});
    // Sign-in offers the token of an earlier run; every other call the current one.
    const std::string& token = authenticated ? sessionToken_ : storedToken_;
    // An unauthenticated call carries a token only on the sign-in path, so a stored token does not
    // travel with other such requests. On a first run there is none, and sign-in goes out without
    // the header.
    if (!token.empty() && (authenticated || path == contract::kSignInPath))
        request.headers.push_back({"Authorization", "Bearer " + token});
    if (body) {
        request.headers.push_back({"Content-Type", "application/json"});
        request.body = body->dump();
    }
    // The callback captures a copy of the task source, which settles the task returned below after
    // this method has ended. It captures neither the locals by reference nor this.
    NetworkSystem::Of(world_).Send(std::move(request), [result](const HttpResponse& r) mutable {
        Json answer;
        std::string error;
        // These two results are handled before the body is looked at, and they alone get the
        // kNoAnswer prefix.
        if (r.result == HttpResult::ConnectionError || r.result == HttpResult::DataProcessingError) {
            result.SetError(std::string(kNoAnswer) + ": " + Bounded(r.errorMessage) + " (" + EnumName(r.error) + ")");
            return;
        }
        bool parsed = OutsideInput::ParseJson(r.body, answer, error) && answer.is_object();
        // Comes before the test of parsed, because an error response need not have a JSON body.
        // With status 503 and the body [], the lookups give null and the text becomes "http_error:
        // the services said no (HTTP 503)". Kind and message come from outside, so both are
        // bounded.
        if (r.result == HttpResult::ProtocolError) {
            const Json& e = Member(answer, field::kError);
            const Json& kind = Member(e, field::kKind);
            const Json& message = Member(e, field::kMessage);
            std::string text = kind.is_string() ? Bounded(kind.get_ref<const std::string&>(), 32) : "http_error";
            text += ": ";
            text += message.is_string() ? Bounded(message.get_ref<const std::string&>()) : "the services said no";
            text += " (HTTP " + std::to_string(r.status) + ")";
            result.SetError(text);
            return;
        }
        if (!parsed) {
            // A body can be valid JSON and still be refused, for example a list. The parser may
            // then have left no error text, so one is supplied here.
            result.SetError("bad_answer: " + (error.empty() ? std::string("not a JSON object") : error));
            return;
        }
        result.SetValue(std::move(answer));
    });
    return result.GetTask();
}

// Signs in and reports the outcome twice: through an event for listeners and through the task for
// the caller. A failed attempt also ends a session that was open before, because SignOut clears
// it.
Task<void> GameServices::SignInAnonymouslyAsync() {
    std::string failure;
    try {
        Json answer = co_await CallAsync("POST", contract::kSignInPath, std::nullopt, false);
        std::string id = ReadId(answer, field::kPlayerId);
        const Json& token = Member(answer, field::kSessionToken);
        if (!token.is_string() || !IsToken(token.get_ref<const std::string&>()))
            BadAnswer("sessionToken is not a token");
        // The members change only after both id and token have been checked, so a bad answer
        // cannot pair a new id with an old token. storedToken_ follows the new token, so that
        // signing in again after SignOut offers the latest one.
        playerId_ = std::move(id);
        sessionToken_ = token.get<std::string>();
        storedToken_ = sessionToken_;
        signedIn_ = true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The failure is carried out of the handler as text, and SignOut runs before the event, so
    // listeners already see the signed-out state. The throw comes last, or the event would not be
    // raised.
    if (!failure.empty()) {
        SignOut();
        signInFailedEvent_.Raise(failure);
        throw std::runtime_error(failure);
    }
    // Saved before the event, so the token has been offered to the disk by the time listeners run.
    // A failed save does not undo the sign-in.
    SaveSession();
    signedInEvent_.Raise();
}

// The name is taken by value, as are the parameters of the other coroutines here: the coroutine
// keeps its own copy, while a reference could dangle once the caller goes on during the await.
Task<std::string> GameServices::UpdatePlayerNameAsync(std::string name) {
    Json body = {{field::kName, name}};
    Json answer = co_await CallAsync("PUT", contract::kPlayerNamePath, std::move(body), true);
    const Json& stored = Member(answer, field::kName);
    if (!stored.is_string()) BadAnswer("name is not a text");
    // The name in the answer is kept and returned, not the one that was sent, as the services may
    // have changed it. The limit is the same 40 as for names in leaderboard entries.
    playerName_ = OutsideInput::SanitizeName(stored.get_ref<const std::string&>(), 40);
    co_return *playerName_;
}

Task<std::string> GameServices::GetPlayerNameAsync(bool autoGenerate) {
    // Built before the await: a temporary of a conditional inside one is not safe in a coroutine.
    std::string path = contract::kPlayerNamePath;
    if (autoGenerate) path += std::string("?") + param::kGenerate + "=true";
    Json answer = co_await CallAsync("GET", std::move(path), std::nullopt, true);
    // A text replaces the remembered name. Null or a missing field is no error: the name
    // remembered from an earlier call is returned, or an empty text if there is none.
    const Json& name = Member(answer, field::kName);
    if (name.is_string())
        playerName_ = OutsideInput::SanitizeName(name.get_ref<const std::string&>(), 40);
    else if (!name.is_null())
        BadAnswer("name is not a text");
    co_return playerName_.value_or(std::string());
}

Task<LeaderboardEntry> GameServices::AddPlayerScoreAsync(std::string leaderboardId, double score,
                                                         AddPlayerScoreOptions options) {
    CheckId(leaderboardId, "leaderboard");
    // JSON has no form for infinity or NaN, and the JSON library would write null in their place,
    // so such a score is refused before the body is built.
    if (!std::isfinite(score)) throw std::runtime_error("bad_request: the score is not a finite number");
    Json body = {{field::kScore, score}};
    if (options.metadata) {
        Json m = Json::object();
        for (const auto& [k, v] : *options.metadata) m[k] = v;
        body[field::kMetadata] = m;
    }
    // The version is sent only if the caller gave one; otherwise the field is absent from the
    // body.
    if (options.versionId) body[field::kVersionId] = *options.versionId;
    Json answer = co_await CallAsync("POST", contract::ScoresPath(leaderboardId), body, true);
    co_return LeaderboardEntry::FromJson(answer);
}

Task<LeaderboardScores> GameServices::GetPlayerRangeAsync(std::string leaderboardId, GetPlayerRangeOptions options) {
    CheckId(leaderboardId, "leaderboard");
    std::string path =
        contract::PlayerRangePath(leaderboardId) + Query({{param::kRangeLimit, Text(options.rangeLimit)},
                                                          {param::kIncludeMetadata, Text(options.includeMetadata)}});
    Json answer = co_await CallAsync("GET", std::move(path), std::nullopt, true);
    // settings_ is read after the await, so this object must still exist when the answer arrives.
    // That holds for each coroutine here that touches members after waiting.
    co_return LeaderboardScores::FromJson(answer, settings_.maxEntries);
}

Task<LeaderboardScoresPage> GameServices::GetScoresAsync(std::string leaderboardId, GetScoresOptions options) {
    CheckId(leaderboardId, "leaderboard");
    std::string path = contract::ScoresPath(leaderboardId) + PageQuery(options);
    Json answer = co_await CallAsync("GET", std::move(path), std::nullopt, true);
    co_return LeaderboardScoresPage::FromJson(answer, settings_.maxEntries);
}

Task<LeaderboardEntry> GameServices::GetPlayerScoreAsync(std::string leaderboardId) {
    CheckId(leaderboardId, "leaderboard");
    Json answer = co_await CallAsync("GET", contract::PlayerScorePath(leaderboardId), std::nullopt, true);
    co_return LeaderboardEntry::FromJson(answer);
}

Task<LeaderboardScoresWithNotFound> GameServices::GetScoresByPlayerIdsAsync(std::string leaderboardId,
                                                                            std::vector<std::string> playerIds) {
    CheckId(leaderboardId, "leaderboard");
    // Each player id is checked before the request is built, so one bad id fails the whole call
    // and nothing is sent. An empty list passes this step.
    for (const auto& id : playerIds) CheckId(id, "player");
    Json body = {{field::kPlayerIds, playerIds}};
    Json answer = co_await CallAsync("POST", contract::PlayersScoresPath(leaderboardId), std::move(body), true);
    co_return LeaderboardScoresWithNotFound::FromJson(answer, settings_.maxEntries);
}

Task<LeaderboardVersions> GameServices::GetVersionsAsync(std::string leaderboardId) {
    CheckId(leaderboardId, "leaderboard");
    Json answer = co_await CallAsync("GET", contract::VersionsPath(leaderboardId), std::nullopt, true);
    co_return LeaderboardVersions::FromJson(answer, settings_.maxEntries);
}

Task<LeaderboardVersionScoresPage> GameServices::GetVersionScoresAsync(std::string leaderboardId, std::string versionId,
                                                                       GetScoresOptions options) {
    CheckId(leaderboardId, "leaderboard");
    CheckId(versionId, "version");
    std::string path = contract::VersionScoresPath(leaderboardId, versionId) + PageQuery(options);
    Json answer = co_await CallAsync("GET", std::move(path), std::nullopt, true);
    LeaderboardVersionScoresPage out;
    // Only the page part is filled from the answer, by assigning to the base class. The version is
    // set separately from the one requested, because the page reader does not look for it.
    static_cast<LeaderboardScoresPage&>(out) = LeaderboardScoresPage::FromJson(answer, settings_.maxEntries);
    out.versionId = versionId;
    co_return out;
}

Task<LeaderboardEntry> GameServices::GetVersionPlayerScoreAsync(std::string leaderboardId, std::string versionId) {
    CheckId(leaderboardId, "leaderboard");
    CheckId(versionId, "version");
    Json answer =
        co_await CallAsync("GET", contract::VersionPlayerScorePath(leaderboardId, versionId), std::nullopt, true);
    co_return LeaderboardEntry::FromJson(answer);
}

// Replaces the whole set instead of merging, so a key absent from the new settings is gone and its
// getter returns the default again. The origin changes along with it and has to match, as
// FetchConfigsAsync bases its fallback on it.
void GameServices::ApplyConfig(const Json& settings, ConfigOrigin origin) {
    config_.settings = settings;
    config_.origin = origin;
}

// Fetches remote settings and falls back to older ones if no usable response came or the player is
// not signed in. In both cases the completed event is raised and the response tells the origin. An
// error from the services or a malformed answer throws instead, raises no event and leaves the
// held settings unchanged.
Task<ConfigResponse> GameServices::FetchConfigsAsync(Json userAttributes, Json appAttributes) {
    Json body = Json::object();
    body[field::kUserAttributes] = std::move(userAttributes);
    body[field::kAppAttributes] = std::move(appAttributes);
    std::string failure;
    Json answer;
    try {
        answer = co_await CallAsync("POST", contract::kConfigFetchPath, body, true);
    } catch (const AsyncError& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        // An unreachable service, a missing sign-in and services that are off count as no answer.
        // A text such as "http_error: ..." does not match, so a refusal by the services reaches
        // the caller and is not hidden behind cached values.
        bool noAnswer = StartsWith(failure, kNoAnswer) || failure == kNotSignedIn || failure == kServicesOff;
        if (!noAnswer) throw std::runtime_error(failure);
        // Nothing came back: what an earlier run fetched applies, else the defaults.
        // Settings already held this run (fetched, or read from the cache
        // without a data folder to reload them from) count as cached too.
        ConfigResponse response;
        // The file is tried first and, if it loads, replaces the settings in memory. With no file
        // but settings fetched earlier in this run, these stay and only their origin becomes
        // Cached. With neither, an empty set is applied and each getter returns its default.
        if (LoadConfigCache() || config_.origin != ConfigOrigin::Default) {
            config_.origin = ConfigOrigin::Cached;
            response.requestOrigin = ConfigOrigin::Cached;
        } else {
            ApplyConfig(Json::object(), ConfigOrigin::Default);
        }
        fetchCompletedEvent_.Raise(response);
        co_return response;
    }
    const Json& settings = Member(answer, field::kSettings);
    // Checked before anything is applied, so an answer without settings leaves both config_ and
    // the cache file as they were.
    if (!settings.is_object()) BadAnswer("settings is not an object");
    Json taken = Json::object();
    std::size_t count = 0;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        // Sanitizing is used as a test here: a key that it would alter is left out, not stored
        // under a changed name that the game would never look up.
        bool keyOk = !key.empty() && key.size() <= 128 && OutsideInput::SanitizeName(key, 128) == key;
        // Only booleans, finite numbers and bounded valid UTF-8 texts are taken. Nulls, lists and
        // nested objects are left out, each with a warning, while the remaining values still
        // apply.
        bool valueOk = v.is_boolean() || (v.is_number() && OutsideInput::FiniteNumber(v)) ||
                       (v.is_string() && v.get_ref<const std::string&>().size() <= settings_.maxSettingBytes &&
                        OutsideInput::IsValidUtf8(v.get_ref<const std::string&>()));
        if (!keyOk || !valueOk) {
            Log::Warning("Remote value \"" + Bounded(key, 64) + "\" was left out: not a key and a plain value");
            continue;
        }
        // Only accepted values are counted, so rejected ones use up no room. With a limit of 2 and
        // three good values, the third makes the count 3 and ends the loop, leaving two taken.
        if (++count > settings_.maxSettings) {
            Log::Warning("The remote configuration holds too many values; the rest were left out");
            break;
        }
        taken[key] = v;
    }
    // Applying comes first because SaveConfigCache writes config_ and not taken; the other way
    // round, the previous settings would be cached. The event follows both, so listeners read the
    // new values.
    ApplyConfig(taken, ConfigOrigin::Remote);
    SaveConfigCache();
    ConfigResponse response{ConfigOrigin::Remote};
    fetchCompletedEvent_.Raise(response);
    co_return response;
}

}  // namespace engine
