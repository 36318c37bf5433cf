// The fault script and the request journal, for loopback callers only.
#include "server/Endpoint.h"
#include "server/FaultScript.h"
#include "server/Router.h"
#include "server/ServicesError.h"

namespace server {

using namespace endpoint;

namespace {

bool Loopback(const HttpRequest& req, HttpResponse& res) {
    if (req.remoteAddress == "127.0.0.1" || req.remoteAddress == "::1") return true;
    SendError(res, 403, contract::ErrorKind::Forbidden, "the admin endpoints answer loopback callers only");
    return false;
}

}  // namespace

void AdminRoutes(Router& router, AdminHooks hooks) {
    router.Put(contract::kAdminFaultsPath, [hooks](const HttpRequest& req, HttpResponse& res) {
        if (!Loopback(req, res)) return;
        auto body = ObjectBody(req, res, false);
        if (!body) return;
        try {
            hooks.setFaults(FaultScript::FromJson(*body));
        } catch (const ServicesError& e) {
            SendError(res, 400, contract::ErrorKind::BadRequest, e.what());
            return;
        }
        SendJson(res, 200, {{"ok", true}});
    });
    router.Delete(contract::kAdminFaultsPath, [hooks](const HttpRequest& req, HttpResponse& res) {
        if (!Loopback(req, res)) return;
        hooks.setFaults(FaultScript{});
        SendJson(res, 200, {{"ok", true}});
    });
    router.Get(contract::kAdminJournalPath, [hooks](const HttpRequest& req, HttpResponse& res) {
        if (!Loopback(req, res)) return;
        SendJson(res, 200, {{"journal", hooks.journal()}});
    });
}

}  // namespace server
