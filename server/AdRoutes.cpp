// The ad network: no sign-in, the game id travels in the body.
#include "server/AdNetwork.h"
#include "server/Endpoint.h"
#include "server/Router.h"

namespace server {

using namespace endpoint;

void AdRoutes(Router& router, AdNetwork& ads) {
    auto route = [&ads](AdAnswer (AdNetwork::*call)(const nlohmann::json&)) {
        return [&ads, call](const HttpRequest& req, HttpResponse& res) {
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            AdAnswer answer = (ads.*call)(*body);
            SendJson(res, answer.status, answer.body);
        };
    };
    router.Post(contract::kAdsInitializePath, route(&AdNetwork::Initialize));
    router.Post(contract::kAdsLoadPath, route(&AdNetwork::Load));
    router.Post(contract::kAdsShowPath, route(&AdNetwork::Show));
    router.Post(contract::kBannerLoadPath, route(&AdNetwork::BannerLoad));
    router.Post(contract::kBannerShowPath, route(&AdNetwork::BannerShow));
    router.Post(contract::kBannerHidePath, route(&AdNetwork::BannerHide));
}

}  // namespace server
