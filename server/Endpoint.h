#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contract/ServicesContract.h"
#include "server/HttpServer.h"

namespace server {

class AdNetwork;
class FaultScript;
class Router;
class ServicesStore;

// What the endpoints of every resource share: checked reading of a request
// and the JSON answers, errors in the contract's kinds.
namespace endpoint {

// An id pattern for the route table: one path segment, captured.
inline constexpr const char* kIdGroup = "([^/]+)";

void SendJson(HttpResponse& res, int status, const nlohmann::json& body);
void SendError(HttpResponse& res, int status, contract::ErrorKind kind, const std::string& message);

// An optional whole-number query parameter; sends 400 and gives false when bad.
bool IntParam(const HttpRequest& req, HttpResponse& res, const char* name, std::int64_t fallback, std::int64_t min,
              std::int64_t max, std::int64_t& out);
// An optional true/false query parameter; sends 400 and gives false when bad.
bool BoolParam(const HttpRequest& req, HttpResponse& res, const char* name, bool& out);
// The body as a JSON object; an empty body reads as {} when allowed. Nothing after sending 400.
std::optional<nlohmann::json> ObjectBody(const HttpRequest& req, HttpResponse& res, bool allowEmpty);

// The signed-in player of the request, or nothing after sending 401.
std::optional<std::string> Player(ServicesStore& store, const HttpRequest& req, HttpResponse& res);

}  // namespace endpoint

// What the admin endpoints reach of the server they belong to.
struct AdminHooks {
    std::function<void(FaultScript)> setFaults;
    std::function<nlohmann::json()> journal;
};

// The routes of each resource.
void AccountRoutes(Router& router, ServicesStore& store);
void BoardRoutes(Router& router, ServicesStore& store);
void SettingsRoutes(Router& router, ServicesStore& store);
void AdRoutes(Router& router, AdNetwork& ads, ServicesStore& store);
void AdminRoutes(Router& router, AdminHooks hooks);

}  // namespace server
