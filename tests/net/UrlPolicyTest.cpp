#include "engine/net/UrlPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(UrlPolicyTest, AllowsHttpsAnywhereAndHttpOnlyToThisMachine) {
    struct Case {
        std::string url;
        std::string normalised;
        bool loopback;
    } cases[] = {
        {"https://example.com", "https://example.com/", false},
        {"https://store.example.com/app?id=1#top", "https://store.example.com/app?id=1#top", false},
        {"http://127.0.0.1:8080/v1/scores", "http://127.0.0.1:8080/v1/scores", true},
        {"http://127.45.6.7/", "http://127.45.6.7/", true},
        {"http://localhost/", "http://localhost/", true},
        {"HTTP://LocalHost:9/", "http://LocalHost:9/", true},
        {"http://[::1]:9/x", "http://[::1]:9/x", true},
        // Other spellings of a loopback address, as the parser rewrites them.
        {"http://127.1/", "http://127.0.0.1/", true},
        {"http://0x7f000001/", "http://127.0.0.1/", true},
        {"https://127.0.0.1/", "https://127.0.0.1/", true},
    };
    for (const auto& c : cases) {
        UrlCheck check = UrlPolicy::Check(c.url);
        EXPECT_TRUE(check.allowed) << c.url << ": " << check.reason;
        EXPECT_EQ(check.url, c.normalised) << c.url;
        EXPECT_EQ(check.loopback, c.loopback) << c.url;
        EXPECT_TRUE(check.reason.empty()) << c.url;
    }
    EXPECT_TRUE(UrlPolicy::Check("https://a.example/" + std::string(UrlPolicy::kMaxLength - 18, 'p')).allowed);
}

TEST(UrlPolicyTest, RefusesEverythingElseWithAReason) {
    struct Case {
        std::string url;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"file:///etc/passwd", "scheme \"file\""},
        {"ftp://127.0.0.1/", "scheme \"ftp\""},
        {"gopher://127.0.0.1/", "not"},
        {"javascript:alert(1)", "not a URL"},
        {"example.com/page", "not a URL"},
        {"http://example.com/", "only to this machine"},
        {"http://10.0.0.1/", "only to this machine"},
        {"http://128.0.0.1/", "only to this machine"},
        {"http://127.0.0.1.example.com/", "only to this machine"},
        {"http://localhost.example.com/", "only to this machine"},
        {"http://[::ffff:127.0.0.1]/", "only to this machine"},
        {"http://user@127.0.0.1/", "user name"},
        {"https://user:pass@example.com/", "user name"},
        {"http://example.com\\@127.0.0.1/", "backslash"},
        {"http://127.0.0.1/a b", "space"},
        {"http://127.0.0.1/\n", "control"},
        {"https://ex\xc3\xa4mple.com/", "non-ASCII"},
        {"http://127.0.0.1:99999/", "not a URL"},
        {"https://a.example/" + std::string(UrlPolicy::kMaxLength - 17, 'p'), "longer than 2048"},
    };
    for (const auto& c : cases) {
        UrlCheck check = UrlPolicy::Check(c.url);
        EXPECT_FALSE(check.allowed) << c.url;
        EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.url << ": " << check.reason;
        EXPECT_TRUE(check.url.empty()) << c.url;
    }
}

}  // namespace
}  // namespace engine
