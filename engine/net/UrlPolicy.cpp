#include "engine/net/UrlPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// One part of a parsed address, or empty when the address has none.
std::string Part(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

bool HasPart(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    CURLUcode rc = curl_url_get(u, part, &text, 0);
    curl_free(text);
    return rc == CURLUE_OK;
}

UrlCheck Refuse(std::string reason) {
    UrlCheck c;
    c.reason = std::move(reason);
    return c;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

// "127.a.b.c" with four decimal parts of at most three digits, each 0..255.
// The parser already rewrote other spellings (127.1, 0x7f000001) to this form.
bool IsLoopbackIPv4(std::string_view host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    while (true) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && host[i] >= '0' && host[i] <= '9' && i - start < 3)
            value = value * 10 + (host[i++] - '0');
        if (i == start || value > 255) return false;
        if (first < 0) first = value;
        ++parts;
        if (i == host.size()) break;
        if (host[i] != '.' || parts == 4) return false;
        ++i;
    }
    return parts == 4 && first == 127;
}

}  // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    if (Lower(std::string(host)) == "localhost") return true;
    if (host == "[::1]" || host == "::1") return true;
    return IsLoopbackIPv4(host);
}

UrlCheck UrlPolicy::Check(std::string_view url) {
    if (url.empty()) return Refuse("empty URL");
    if (url.size() > kMaxLength) return Refuse("URL longer than " + std::to_string(kMaxLength) + " characters");
    for (char ch : url) {
        auto b = static_cast<unsigned char>(ch);
        // Spaces, control characters and raw non-ASCII bytes have no place in
        // an address; a backslash is read differently by different parsers.
        if (b <= 0x20 || b >= 0x7f) return Refuse("URL holds a space, a control character or a non-ASCII byte");
        if (ch == '\\') return Refuse("URL holds a backslash");
    }
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return Refuse("out of memory");
    // Without CURLU_NON_SUPPORT_SCHEME the parser refuses schemes it cannot
    // speak; the scheme test below narrows that to http and https.
    if (curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return Refuse("not a URL");
    std::string scheme = Lower(Part(u.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") return Refuse("scheme \"" + scheme + "\" is not allowed");
    if (HasPart(u.get(), CURLUPART_USER) || HasPart(u.get(), CURLUPART_PASSWORD) || HasPart(u.get(), CURLUPART_OPTIONS))
        return Refuse("URL holds a user name or password");
    std::string host = Part(u.get(), CURLUPART_HOST);
    if (host.empty()) return Refuse("URL has no host");
    bool loopback = IsLoopbackHost(host);
    if (scheme == "http" && !loopback) return Refuse("plain http is allowed only to this machine");
    std::string normalised = Part(u.get(), CURLUPART_URL);
    if (normalised.empty() || normalised.size() > kMaxLength) return Refuse("not a URL");

    UrlCheck c;
    c.allowed = true;
    c.url = std::move(normalised);
    c.scheme = std::move(scheme);
    c.host = std::move(host);
    c.loopback = loopback;
    return c;
}

}  // namespace engine
