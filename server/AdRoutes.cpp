// The ad network: no sign-in, the game id travels in the body.
#include "server/AdNetwork.h"
#include "server/Endpoint.h"
#include "server/Router.h"
#include "server/ServicesStore.h"

namespace server {

using namespace endpoint;

void AdRoutes(Router& router, AdNetwork& ads, ServicesStore& store) {
    auto route = [&ads, &store](AdAnswer (AdNetwork::*call)(ServicesStore&, const nlohmann::json&)) {
        return [&ads, &store, call](const HttpRequest& req, HttpResponse& res) {
            auto body = ObjectBody(req, res, false);
            if (!body) return;
            AdAnswer answer = (ads.*call)(store, *body);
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
