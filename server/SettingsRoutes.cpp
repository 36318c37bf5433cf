// The remote settings.
#include "server/Endpoint.h"
#include "server/Router.h"
#include "server/ServicesStore.h"

namespace server {

using namespace endpoint;
namespace field = contract::field;

namespace {

// These limits count bytes and not characters, so a text of 256 bytes passes and one of 257 is
// refused, whatever its script.
constexpr std::size_t kMaxAttributeMembers = 32;
constexpr std::size_t kMaxAttributeNameBytes = 64;
constexpr std::size_t kMaxAttributeTextBytes = 256;

// Checks one optional member: an absent one is fine, but a JSON null is refused because it is not
// an object. The first bad attribute ends the check, so the reason names one problem.
std::optional<std::string> CheckAttributes(const nlohmann::json& body, const char* name) {
    if (!body.contains(name)) return std::nullopt;
    const auto& attributes = body.at(name);
    if (!attributes.is_object()) return std::string("\"") + name + "\" must be an object";
    // The 32 here and the 256 below are spelled out in the texts and must change together with the
    // constants.
    if (attributes.size() > kMaxAttributeMembers) return std::string("\"") + name + "\" has more than 32 members";
    for (const auto& [key, value] : attributes.items()) {
        if (key.empty() || key.size() > kMaxAttributeNameBytes) return "an attribute name is empty or too long";
        if (value.is_string()) {
            if (value.get_ref<const std::string&>().size() > kMaxAttributeTextBytes) {
                return "attribute \"" + key + "\" is longer than 256 bytes";
            }
        } else if (!value.is_number() && !value.is_boolean()) {
            return "attribute \"" + key + "\" must be a number, true/false or a text";
        }
    }
    return std::nullopt;
}

}  // namespace

void SettingsRoutes(Router& router, ServicesStore& store) {
    // The handler keeps a reference to the store, so the store must outlive the routes.
    router.Post(contract::kConfigFetchPath, [&store](const HttpRequest& req, HttpResponse& res) {
        if (!Player(store, req, res)) return;
        auto body = ObjectBody(req, res, true);
        if (!body) return;
        for (const char* name : {field::kUserAttributes, field::kAppAttributes}) {
            if (auto reason = CheckAttributes(*body, name)) {
                SendError(res, 400, contract::ErrorKind::BadRequest, *reason);
                return;
            }
        }
        // The attributes are checked but do not choose the answer: the settings come from the
        // store alone.
        SendJson(res, 200, {{field::kOrigin, contract::kRemoteOrigin}, {field::kSettings, store.Settings()}});
    });
}

}  // namespace server
