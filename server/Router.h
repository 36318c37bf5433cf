#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "server/HttpServer.h"

namespace server {

// The server's endpoints by method and path pattern. Endpoints fill the
// answer, whose status starts at 200; the first route that matches wins.
class Router {
public:
    using Body = std::function<void(const HttpRequest&, HttpResponse&)>;

    void Get(const std::string& pattern, Body body) { Add("GET", pattern, std::move(body)); }
    void Post(const std::string& pattern, Body body) { Add("POST", pattern, std::move(body)); }
    void Put(const std::string& pattern, Body body) { Add("PUT", pattern, std::move(body)); }
    void Delete(const std::string& pattern, Body body) { Add("DELETE", pattern, std::move(body)); }

    // The endpoint for the request, its groups put in `req.matches`; null when none.
    const Body* Find(HttpRequest& req) const;
    void Clear() { routes_.clear(); }

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Body body;
    };
    void Add(const char* method, const std::string& pattern, Body body);
    std::vector<Route> routes_;
};

}  // namespace server
