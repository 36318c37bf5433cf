#include "support/ServicesFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using testing_support::ServicesTest;

// A client that writes whatever bytes it likes to the server.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    // False once the server stopped taking bytes (it answered and closed).
    bool Write(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    void EndWriting() { shutdown(fd_, SHUT_WR); }
    // Waits up to `ms` for something to read (or the end of the connection).
    bool Readable(int ms) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }
    // Everything the server sends until it closes; stops after `ms` of silence.
    std::string ReadToEnd(int ms, bool& closed) {
        std::string all;
        char chunk[4096];
        closed = false;
        while (Readable(ms)) {
            ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closed = true;
                break;
            }
            all.append(chunk, static_cast<std::size_t>(n));
        }
        return all;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

std::string Gzip(const std::string& plain) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, plain.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string Chunked(const std::string& body, std::size_t chunk) {
    std::string out;
    char size[32];
    for (std::size_t i = 0; i < body.size(); i += chunk) {
        std::string part = body.substr(i, chunk);
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

constexpr int kRequestMs = 300;
constexpr int kIdleMs = 300;

class LimitsTest : public ServicesTest {
protected:
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = ServicesTest::ServicesOptionsForTest();
        options.readTimeoutMs = kRequestMs;
        options.idleTimeoutMs = kIdleMs;
        return options;
    }

    // A well-behaved client on a connection of its own is answered within 100 ms.
    void ExpectOthersServed(const std::string& label) {
        auto other = NewClient(100);
        other->set_connection_timeout(std::chrono::milliseconds(100));
        auto res = other->Get("/");
        ASSERT_TRUE(res) << label << ": the other client got " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200) << label;
    }
};

struct HostileCase {
    const char* label;
    std::string bytes;   // sent at once on connecting
    bool trickle;        // then a header line every 20 ms until the server answers
    bool endWriting;     // then the sending half is closed
    int status;          // 0: closed without an answer
};

// Requests no client of ours would send, each held open beside the others:
// every one is answered as listed and closed, and all the while the server
// keeps serving a well-behaved client.
TEST_F(LimitsTest, HostileRequestsAreAnsweredAndClosedWhileOthersAreServed) {
    auto [player, token] = SignIn();
    const std::string auth = "Authorization: Bearer " + token + "\r\n";
    const std::string big = "{\"name\": \"" + std::string(1024 * 1024, 'a') + "\"}";
    std::string manyHeaders;
    for (int i = 0; i < 200; ++i) manyHeaders += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    const std::string smallGzip = Gzip(R"({"name": "Zipped"})");
    const std::string bomb = Gzip(big);

    const std::vector<HostileCase> cases = {
        {"slow headers, a line at a time", "GET / HTTP/1.1\r\nHost: x\r\n", true, false, 408},
        {"headers that never end", "GET / HTTP/1.1\r\nHost: x\r\n", false, false, 408},
        {"silent socket", "", false, false, 0},
        {"half a declared body", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth +
                                     "Content-Length: 100\r\n\r\n{\"name\":", false, false, 408},
        {"declared body past the limit", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth +
                                             "Content-Length: 1048576\r\n\r\n", false, false, 413},
        {"chunked body past the limit", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth +
                                            "Transfer-Encoding: chunked\r\n\r\n" + Chunked(big, 8192),
         false, false, 413},
        {"gzip body past the limit", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth +
                                         "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
                                         "\r\n\r\n" + bomb, false, false, 413},
        {"gzip body within the limit", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + auth +
                                           "Content-Encoding: gzip\r\nContent-Length: " +
                                           std::to_string(smallGzip.size()) + "\r\n\r\n" + smallGzip,
         false, false, 200},
        {"body in an unknown encoding", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth +
                                            "Content-Encoding: br\r\nContent-Length: 2\r\n\r\n{}", false, false, 415},
        {"body without a length", "PUT /v1/player/name HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n{\"name\": \"a\"}",
         false, false, 411},
        {"many headers", "GET / HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", false, false, 431},
        {"one huge header", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", false,
         false, 431},
        {"NUL in a token", "GET /v1/player/name HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token.substr(0, 8) +
                               std::string(1, '\0') + token.substr(8) + "\r\n\r\n", false, false, 400},
        {"garbage request line", "HELLO\r\n\r\n", false, false, 400},
        {"truncated request, sending side closed", "GET / HTTP/1.1\r\nHost:", false, true, 400},
    };

    std::vector<std::unique_ptr<RawConnection>> open;
    for (const auto& c : cases) {
        open.push_back(std::make_unique<RawConnection>(services->Port()));
        ASSERT_TRUE(open.back()->Connected()) << c.label;
        open.back()->Write(c.bytes);
        if (c.endWriting) open.back()->EndWriting();
    }
    ExpectOthersServed("with every hostile request open");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        auto& conn = *open[i];
        for (int line = 0; c.trickle && line < 500 && !conn.Readable(20); ++line) {
            if (!conn.Write("X-Slow-" + std::to_string(line) + ": 1\r\n")) break;
        }
        bool closed = false;
        std::string answer = conn.ReadToEnd(5000, closed);
        EXPECT_EQ(StatusOf(answer), c.status) << c.label << ": " << answer.substr(0, 200);
        EXPECT_TRUE(closed) << c.label;
        if (c.status >= 400) {
            auto body = nlohmann::json::parse(answer.substr(std::min(answer.size(), answer.find("\r\n\r\n") + 4)),
                                              nullptr, false);
            EXPECT_TRUE(body.is_object() && body.contains("error")) << c.label << ": " << answer.substr(0, 300);
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.label;
        }
        ExpectOthersServed(c.label);
    }
    // The one acceptable body went through, decompressed.
    std::string name = Send("GET", "/v1/player/name", "", token).body["name"];
    EXPECT_EQ(name.substr(0, 7), "Zipped#");
}

// A token is printable text: one with a control character in it is not
// looked up, let alone cut at the character.
TEST_F(LimitsTest, TokensWithControlCharactersAreNotSignedIn) {
    auto [player, token] = SignIn();
    for (char control : {'\x01', '\x1f', '\x7f'}) {
        std::string forged = token.substr(0, 10) + control;
        RawConnection conn(services->Port());
        conn.Write("GET /v1/player/name HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer " + forged +
                   "\r\n\r\n");
        bool closed = false;
        int status = StatusOf(conn.ReadToEnd(5000, closed));
        EXPECT_TRUE(status == 400 || status == 401) << static_cast<int>(control) << " gave " << status;
    }
}

class CappedTest : public LimitsTest {
protected:
    server::ServicesOptions ServicesOptionsForTest() override {
        auto options = LimitsTest::ServicesOptionsForTest();
        options.maxConnections = 3;
        options.idleTimeoutMs = 60000;
        return options;
    }
};

TEST_F(CappedTest, ConnectionsPastTheCapGet503AndTheCapFreesWhenOneCloses) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(services->Port()));
        // A full round trip, so the server has counted the connection.
        held.back()->Write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_TRUE(held.back()->Readable(5000));
    }
    RawConnection extra(services->Port());
    extra.Write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    bool closed = false;
    std::string answer = extra.ReadToEnd(5000, closed);
    EXPECT_EQ(StatusOf(answer), 503) << answer;
    EXPECT_NE(answer.find("Retry-After:"), std::string::npos) << answer;
    EXPECT_TRUE(closed);

    held.pop_back();
    // The server sees the close when it next reads; a new connection is then under the cap.
    int status = 0;
    for (int attempt = 0; attempt < 200 && status != 200; ++attempt) {
        RawConnection again(services->Port());
        again.Write("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        status = StatusOf(again.ReadToEnd(5000, closed));
    }
    EXPECT_EQ(status, 200);
}

}  // namespace
