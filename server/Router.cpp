/*
 * Keeps endpoints in the order they were added and finds the first whose method and whole path
 * match.
 */
#include "server/Router.h"

namespace server {

void Router::Add(const char* method, const std::string& pattern, Body body) {
    routes_.push_back(
        {method, std::regex(pattern), [body = std::move(body)](const HttpRequest& req, HttpResponse& res) {
             res.status = 200;
             body(req, res);
         }});
}

const Router::Body* Router::Find(HttpRequest& req) const {
    std::smatch match;
    for (const auto& r : routes_) {
        if (r.method == req.method && std::regex_match(req.path, match, r.pattern)) {
            req.matches.clear();
            // Copied as strings, since match only points into req.path. The pointer returned next
            // lasts until routes_ changes.
            for (const auto& m : match) req.matches.push_back(m.str());
            return &r.body;
        }
    }
    return nullptr;
}

}  // namespace server
