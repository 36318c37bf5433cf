// Sign-in and the player's name.
#include "server/Endpoint.h"
#include "server/RecordJson.h"
#include "server/Router.h"
#include "server/ServicesStore.h"
#include "server/Validation.h"

namespace server {

using namespace endpoint;
namespace field = contract::field;
using contract::ErrorKind;

// The handlers capture the store by reference and run long after this function returns, so the
// store must outlive the router.
void AccountRoutes(Router& router, ServicesStore& store) {
    router.Post(contract::kSignInPath, [&store](const HttpRequest& req, HttpResponse& res) {
        std::string header = req.Header("Authorization");
        // rfind with position 0 tests only the start of the header. "Bearer abc" gives "abc",
        // dropping 7 characters; a missing header or "bearer abc" gives an empty token.
        std::string token = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
        // An implausible token is treated like no token: sign-in goes on with empty text instead
        // of answering an error.
        if (!Validation::IsPlausibleToken(token)) token.clear();
        SendJson(res, 200, SignInJson(store.SignInAnonymously(token)));
    });

    router.Get(contract::kPlayerNamePath, [&store](const HttpRequest& req, HttpResponse& res) {
        auto player = Player(store, req, res);
        // Player is given the response too, so this handler adds nothing when there is no player.
        if (!player) return;
        bool generate = false;
        if (!BoolParam(req, res, contract::param::kGenerate, generate)) return;
        auto name = store.PlayerName(*player, generate);
        // A player without a name gets an explicit JSON null, so the member is present either way.
        SendJson(res, 200, {{field::kName, name ? nlohmann::json(*name) : nlohmann::json(nullptr)}});
    });

    router.Put(contract::kPlayerNamePath, [&store](const HttpRequest& req, HttpResponse& res) {
        auto player = Player(store, req, res);
        if (!player) return;
        auto body = ObjectBody(req, res, false);
        if (!body) return;
        // Checked before get_ref below, which throws if the value is not a string.
        if (!body->contains(field::kName) || !body->at(field::kName).is_string()) {
            SendError(res, 400, ErrorKind::BadRequest, "\"name\" must be a text");
            return;
        }
        // A reference into the parsed body, valid only while body lives.
        const auto& name = body->at(field::kName).get_ref<const std::string&>();
        if (auto reason = Validation::CheckName(name)) {
            SendError(res, 400, ErrorKind::BadRequest, *reason);
            return;
        }
        // Answers with the name the store returns, which the client should take over its own
        // input.
        SendJson(res, 200, {{field::kName, store.SetPlayerName(*player, name)}});
    });
}

}  // namespace server
