#include "server/Endpoint.h"

#include "server/RecordJson.h"
#include "server/ServicesStore.h"
#include "server/Validation.h"

namespace server::endpoint {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr int kMaxBodyDepth = 8;

std::optional<std::int64_t> ParseInteger(const std::string& text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

}  // namespace

void SendJson(HttpResponse& res, int status, const nlohmann::json& body) {
    res.status = status;
    // Replace, not throw: a body cut for the journal may end inside a character.
    res.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    res.contentType = kJsonType;
}

void SendError(HttpResponse& res, int status, contract::ErrorKind kind, const std::string& message) {
    SendJson(res, status, ErrorJson(kind, message));
}

bool IntParam(const HttpRequest& req, HttpResponse& res, const char* name, std::int64_t fallback, std::int64_t min,
              std::int64_t max, std::int64_t& out) {
    if (!req.HasParam(name)) {
        out = fallback;
        return true;
    }
    auto value = ParseInteger(req.Param(name));
    if (!value || *value < min || *value > max) {
        SendError(res, 400, contract::ErrorKind::BadRequest,
                  std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max));
        return false;
    }
    out = *value;
    return true;
}

bool BoolParam(const HttpRequest& req, HttpResponse& res, const char* name, bool& out) {
    if (!req.HasParam(name)) return true;
    auto value = req.Param(name);
    if (value == "true" || value == "1") {
        out = true;
    } else if (value == "false" || value == "0") {
        out = false;
    } else {
        SendError(res, 400, contract::ErrorKind::BadRequest, std::string("\"") + name + "\" must be true or false");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> ObjectBody(const HttpRequest& req, HttpResponse& res, bool allowEmpty) {
    if (req.body.empty() && allowEmpty) return nlohmann::json::object();
    if (Validation::JsonDepth(req.body) > kMaxBodyDepth) {
        SendError(res, 400, contract::ErrorKind::BadRequest, "the body is nested too deeply");
        return std::nullopt;
    }
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        SendError(res, 400, contract::ErrorKind::BadRequest, "the body is not valid JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        SendError(res, 400, contract::ErrorKind::BadRequest, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> Player(ServicesStore& store, const HttpRequest& req, HttpResponse& res) {
    std::string header = req.Header("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0 || header.size() == prefix.size()) {
        SendError(res, 401, contract::ErrorKind::NotSignedIn, "sign in first: no bearer token");
        return std::nullopt;
    }
    std::string token = header.substr(prefix.size());
    if (!Validation::IsPlausibleToken(token)) {
        SendError(res, 401, contract::ErrorKind::NotSignedIn, "the session token is not known");
        return std::nullopt;
    }
    auto player = store.PlayerForToken(token);
    if (!player) SendError(res, 401, contract::ErrorKind::NotSignedIn, "the session token is not known");
    return player;
}

}  // namespace server::endpoint
