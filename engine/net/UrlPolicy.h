#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What UrlPolicy::Check found. `url` is the address as the transport will use
// it (parsed and written back by the same parser that sends it, so what was
// checked is what is requested).
struct UrlCheck {
    bool allowed = false;
    std::string reason;  // why it was refused; empty when allowed
    std::string url;     // the normalised address; empty when refused
    std::string scheme;  // "http" or "https" when allowed
    std::string host;    // as parsed ("127.0.0.1", "[::1]", "example.com")
    bool loopback = false;
};

// The one rule for every address the game requests or opens: http or https
// only, plain http only to this machine (127.0.0.0/8, localhost, [::1]), no
// user name or password in the address, printable ASCII only (anything else
// must be percent-encoded), at most kMaxLength characters.
class UrlPolicy {
public:
    static constexpr std::size_t kMaxLength = 2048;

    static UrlCheck Check(std::string_view url);
    // `host` as the parser gives it: "localhost" (any case), a dotted IPv4
    // address in 127.0.0.0/8, or "[::1]".
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace engine
