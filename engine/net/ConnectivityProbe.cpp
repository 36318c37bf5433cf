#include "engine/net/ConnectivityProbe.h"

#include "engine/net/CurlGlobal.h"
#include "engine/net/UrlPolicy.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>

namespace engine {

namespace {

// The status line and headers are all we need: refusing the first body bytes
// ends the transfer without downloading anything.
size_t RefuseBody(char*, size_t, size_t, void*) {
    return 0;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

static_assert(ConnectivityProbe::kLongestSeconds == 1.0, "the settings' refusal names the bound");

void ConnectivityProbe::ApplyConfig(const Json& config, const std::string& file) {
    ConnectivitySettings read = Settings();
    GuardContentJson(file, [&] {
        if (!config.is_object()) throw ContentError(file + ": the settings are a JSON object");
        auto probe = config.find("connectivityProbe");
        if (probe == config.end()) return;
        if (!probe->is_object()) throw ContentError(file + ": connectivityProbe must be an object");
        if (auto url = probe->find("url"); url != probe->end()) {
            if (!url->is_string()) throw ContentError(file + ": connectivityProbe.url must be a string");
            read.url = url->get<std::string>();
        }
        if (auto t = probe->find("timeoutSeconds"); t != probe->end()) {
            std::string error;
            if (!ReadJsonNumber(*t, read.timeoutSeconds, error) || !(read.timeoutSeconds > 0) ||
                read.timeoutSeconds > ConnectivityProbe::kLongestSeconds)
                throw ContentError(
                    file + ": connectivityProbe.timeoutSeconds must be a positive number of seconds, at most 1" +
                    (error.empty() ? "" : ": " + error));
        }
    });
    Settings() = read;
}

bool ConnectivityProbe::IsReachable(const std::string& url, double timeoutSeconds) {
    if (!(timeoutSeconds > 0.0) || !EnsureCurlGlobalInit()) return false;
    // The same rule as every other request: an address the policy refuses is
    // not reachable, and nothing is sent to it.
    UrlCheck where = UrlPolicy::Check(url);
    if (!where.allowed) return false;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return false;
    CURL* c = curl.get();
    // At least 1 ms: curl reads 0 as "no time-out".
    long timeoutMs = static_cast<long>(std::ceil(std::fmin(timeoutSeconds, kLongestSeconds) * 1000.0));
    curl_easy_setopt(c, CURLOPT_URL, where.url.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (where.loopback) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: time-outs must not use alarm(), which is process-wide.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running at the time-out is left to finish on its own
    // thread instead of being waited for, which would pass the bound.
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
    // Close the connection at the end instead of keeping it for reuse.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &RefuseBody);

    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A refused body is our own abort; it still means the server answered.
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR) return false;
    return status > 0 && status < 400;
}

ConnectivitySettings& ConnectivityProbe::Settings() {
    static ConnectivitySettings settings;
    return settings;
}

bool ConnectivityProbe::IsInternetAvailable() {
    const ConnectivitySettings& s = Settings();
    return IsReachable(s.url, s.timeoutSeconds);
}

}  // namespace engine
