#pragma once

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class World;
struct NetworkQueue;

using HttpCallback = std::function<void(const HttpResponse&)>;

struct NetworkSettings {
    // Under the fake clock, real frame seconds from sending a request to its
    // completion, unless the request names its own.
    double simulatedLatencySeconds = 0.05;
    // How much longer than a request's own time-out the network phase waits
    // for an answer that is due, in case the transport misses its time-out.
    double waitMarginSeconds = 1.0;
};

// Names one request sent through the network system. Copies name the same
// request; a default-constructed handle names none.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;

    // Aborts the request: its callback is released here and never called, and
    // a transfer in flight is dropped. Nothing happens when the request has
    // completed already, was cancelled, or its world is gone.
    void Cancel() const;
    // Sent and neither completed nor cancelled yet.
    bool Pending() const;
    std::uint64_t Id() const { return id_; }

private:
    friend class NetworkSystem;
    HttpRequestHandle(std::weak_ptr<NetworkQueue> queue, std::uint64_t id) : queue_(std::move(queue)), id_(id) {}

    std::weak_ptr<NetworkQueue> queue_;
    std::uint64_t id_ = 0;
};

// The game's HTTP requests: sent from the main thread, run by one worker
// thread (HttpClient), completed on the main thread in this system's frame
// phase, exactly once per request unless cancelled first.
//
// Every request passes the URL policy and the request checks first; a refused
// one sends nothing and completes like any other with HttpError::Refused.
//
// Under the fake clock a request completes once `simulatedLatencySeconds` of
// real frame time have passed since it was sent, never in the frame it was
// sent, and never before a request sent earlier: when that moment comes and
// the answer is not in yet, the phase waits for it (up to the request's own
// time-out), so a scripted run completes every request in the same frame
// each time. Under a real clock, each frame completes whatever has arrived.
//
// Requests still pending when the world goes are dropped without a call.
class NetworkSystem : public System {
public:
    explicit NetworkSystem(World& world);
    ~NetworkSystem() override;
    NetworkSystem(const NetworkSystem&) = delete;
    NetworkSystem& operator=(const NetworkSystem&) = delete;

    // The world's network system, added the first time it is asked for.
    static NetworkSystem& Of(World& world);
    // The current world's; throws without one.
    static NetworkSystem& Require();

    HttpRequestHandle Send(HttpRequest request, HttpCallback onDone);

    NetworkSettings& Settings() { return settings_; }
    std::size_t PendingCount() const;

    // Completions arrive at the start of the frame, before fixed steps and
    // updates, so a reply is seen by the whole frame.
    void FrameStart(float dtSeconds) override;
    int Order() const override { return 500; }

private:
    void Deliver();

    World& world_;
    std::shared_ptr<NetworkQueue> queue_;
    NetworkSettings settings_;
};

}  // namespace engine
