#pragma once

#include "net/LoopbackServer.h"
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkSystem.h"
#include "engine/services/Application.h"
#include "game/online/OnlineSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace testing_online {

// Accepts connections on 127.0.0.1, reads the request and closes without a
// word: the client sees the connection drop.
class DroppingServer {
public:
    DroppingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { Run(); });
    }
    ~DroppingServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Connections() const { return connections_; }

private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            pollfd q{c, POLLIN, 0};
            char buffer[4096];
            if (::poll(&q, 1, 1000) > 0) (void)::recv(c, buffer, sizeof buffer, 0);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// A game world with a loopback server at hand. Frames are 1/60 s of the
// fake clock, so a request sent in one frame completes three frames later.
class OnlineTest : public testing_support::GameTest {
protected:
    OnlineSettings& Settings() { return OnlineSettings::Current(); }
    std::size_t Pending() { return engine::NetworkSystem::Of(*world).PendingCount(); }
    // Requests that reached the loopback server, method and path.
    std::size_t Sent() { return server.Journal().size(); }

    engine::testing_net::LoopbackServer server;
};

}  // namespace testing_online
