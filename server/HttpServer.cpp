/*
 * Serves HTTP/1.1 on the loopback address with Boost.Asio and Beast, carrying many connections on
 * a few threads. Start binds the port and begins the accept loop, which gives each socket a
 * Connection. That object moves from callback to callback: wait, read header and body, call the
 * handler, write the answer, then wait again or linger and close. The handler's answer returns
 * through an HttpResponder, whose State posts it to the connection under a Gate. Stop has to end
 * the threads first, then shut the Gate, and destroy the io_context last.
 */
#include "server/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// The sizes are compared first because std::equal, given no end for b, would read past a shorter
// one. The casts are needed since std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives -1 for a character that is no hex digit, so that Decode can tell it from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; a '%' not followed by two hex digits stays as written.
std::string Decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text. For "%2F" hi is 2 and lo is 15, so 2 * 16 + 15 =
        // 47, a slash, is added and i skips the digits.
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexDigit(text[i + 1]);
            int lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded %26 or %3D stays inside its name or value.
// "a=1&&b&c=x+y" gives a with "1", b with "" and c with "x y"; order and repeated names are kept.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> params;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        auto eq = part.find('=');
        params.emplace_back(Decode(part.substr(0, eq), true),
                            eq == std::string_view::npos ? std::string() : Decode(part.substr(eq + 1), true));
    }
    return params;
}

enum class InflateResult { Ok, TooLarge, Bad };

// Decompresses a gzip or zlib body, giving up as soon as the output passes
// `limit`: a small body that would unpack to gigabytes costs one chunk.
InflateResult Inflate(const std::string& in, std::size_t limit, std::string& out) {
    // Zeroing leaves the allocator pointers null, which makes zlib use its own.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return InflateResult::Bad;  // 15 + 32: gzip or zlib header
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    InflateResult result = InflateResult::Bad;
    char chunk[16384];
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        int rc = inflate(&zs, Z_NO_FLUSH);
        // The limit is tested after the append, so out can pass it by at most one chunk of 16384
        // bytes.
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (out.size() > limit) {
            result = InflateResult::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            // Bytes left over after the end of the stream make the body Bad, so a second gzip
            // member behind the first is not accepted.
            result = zs.avail_in == 0 ? InflateResult::Ok : InflateResult::Bad;
            break;
        }
        if (rc != Z_OK) break;  // a corrupt or truncated stream
        // A full chunk may mean that zlib still holds output although the input is used up, so the
        // loop goes round again. Room left in the chunk means it wants input that will not come.
        if (zs.avail_in == 0 && zs.avail_out != 0) break;  // input ended inside the stream
    }
    // Each way out of the loop is a break, so that zlib's memory is freed here; a return inside
    // the loop would leak it.
    inflateEnd(&zs);
    return result;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (SameName(k, name)) return v;
    }
    return {};
}

// Tells a parameter sent empty from one not sent, which Param cannot. Unlike header names,
// parameter names are matched with their case.
bool HttpRequest::HasParam(std::string_view name) const {
    return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [k, v] : params) {
        if (k == name) return v;
    }
    return {};
}

class Connection;

// Posting into the connection threads is allowed while the gate is open;
// Stop shuts it before the threads' context goes away, so a responder or a
// cancel function kept past Stop does nothing.
struct Gate {
    std::mutex mutex;
    bool open = true;
    template <class Fn>
    void Post(const net::any_io_executor& executor, Fn&& fn) {
        // Held over the post as well as the test: Stop needs this mutex to shut the gate, so the
        // context cannot go away between the two.
        std::lock_guard lock(mutex);
        if (open) net::post(executor, std::forward<Fn>(fn));
    }
};

// What Start builds and Stop takes down: io, acceptor, acceptRetry and workers are null outside a
// run. Connections keep a plain reference to this object, so it has to outlive them.
struct HttpServer::Core {
    HttpLimits limits;
    Handler handler;
    Refusal refusal;
    std::unique_ptr<net::io_context> io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<net::steady_timer> acceptRetry;
    std::unique_ptr<net::thread_pool> workers;
    std::vector<std::thread> threads;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    // Counts connections from constructor to destructor, without those turned away by the cap, so
    // refusals do not use up places.
    std::atomic<int> open{0};
    bool running = false;

    void Accept();
};

// Shared by the copies of one HttpResponder; the atomic exchange on answered lets one caller
// through, whatever the thread. The gate is taken at dispatch, so a responder from before a Stop
// still faces the shut one after a new Start.
struct HttpResponder::State {
    std::shared_ptr<Connection> connection;
    std::shared_ptr<Gate> gate;
    std::atomic<bool> answered{false};
    ~State();
    void Deliver(std::optional<HttpResponse> response);
};

// One client socket, serving one request at a time. Nothing holds a list of these: pending
// callbacks and the responder's State own them through shared pointers, and the last one to go
// destroys the connection. Socket and timer callbacks run on the socket's strand, one after
// another.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The buffer's ceiling is 16384 + 65536 + 4096 = 86016 bytes with the default limits; a read
    // that needs more fails with buffer_overflow, which ReadFailed handles.
    Connection(HttpServer::Core& core, tcp::socket socket, bool overCap)
        : core_(core),
          socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          buffer_(core.limits.maxHeaderBytes + core.limits.maxBodyBytes + 4096),
          overCap_(overCap) {
        if (!overCap_) ++core_.open;
        beast::error_code ec;
        // The peer may already be gone; remote_ then stays empty and nothing is thrown.
        auto peer = socket_.remote_endpoint(ec);
        if (!ec) remote_ = peer.address().to_string();
        socket_.set_option(tcp::no_delay(true), ec);
    }
    ~Connection() {
        if (!overCap_) --core_.open;
    }

    void Start() {
        if (overCap_) {
            Refuse(503, "the server has too many open connections; try again shortly");
            return;
        }
        WaitForRequest();
    }

    net::any_io_executor Executor() { return socket_.get_executor(); }

    // Runs on the connection's own strand, from a responder.
    void Answer(std::optional<HttpResponse> response) {
        if (closed_ || phase_ != Phase::Handling) return;
        if (!response) {
            Shutdown();
            return;
        }
        Write(std::move(*response), false);
    }

private:
    enum class Phase { Waiting, Reading, Handling, Writing, Lingering };

    // One timer serves the idle, request, write and linger deadlines, each replacing the one
    // before. A callback already queued when the timer is moved or cancelled still arrives without
    // an error, and the generation number marks it as stale.
    void Arm(int ms) {
        std::uint64_t generation = ++timerGeneration_;
        timedOut_ = false;
        timer_.expires_after(std::chrono::milliseconds(std::max(1, ms)));
        timer_.async_wait([self = shared_from_this(), generation](beast::error_code ec) {
            if (ec || generation != self->timerGeneration_) return;
            self->timedOut_ = true;
            beast::error_code ignored;
            // Cancelling keeps the socket open and ends the pending operation with an error, so
            // ReadFailed can still send a 408. While waiting, writing an answer or lingering, that
            // error leads to Shutdown.
            self->socket_.cancel(ignored);
        });
    }
    void Disarm() {
        ++timerGeneration_;
        timer_.cancel();
    }

    void WaitForRequest() {
        phase_ = Phase::Waiting;
        parser_.reset();
        // Bytes of the next request may have been read along with the last one. They are no longer
        // in the socket, so waiting for it to become readable could last until the idle deadline.
        if (buffer_.size() > 0) {
            ReadHeader();
            return;
        }
        // Idle: only the keep-alive time applies until the first byte comes.
        Arm(core_.limits.idleTimeoutMs);
        // Waits without taking bytes, so the request deadline starts when the first ones arrive. A
        // close by the peer also ends the wait and then shows up in ReadHeader as end_of_stream.
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (ec) {
                self->Shutdown();
                return;
            }
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        phase_ = Phase::Reading;
        // A parser serves a single message, so each request gets a new one, with its limits set
        // before reading starts.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(core_.limits.maxHeaderBytes));
        parser_->body_limit(core_.limits.maxBodyBytes);
        // One deadline for the whole request, however slowly its bytes come.
        Arm(core_.limits.requestTimeoutMs);
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) {
            ReadFailed(ec);
            return;
        }
        auto& req = parser_->get();
        if (static_cast<std::size_t>(std::distance(req.begin(), req.end())) > core_.limits.maxHeaders) {
            Refuse(431, "the request has more than " + std::to_string(core_.limits.maxHeaders) + " headers");
            return;
        }
        std::string encoding(req[http::field::content_encoding]);
        for (auto& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The value is compared as a whole, so a list such as "gzip, deflate" gets 415 too, before
        // ReadBody is called.
        if (!encoding.empty() && encoding != "identity" && encoding != "gzip" && encoding != "deflate") {
            Refuse(415, "the body's encoding is not gzip, deflate or identity");
            return;
        }
        const auto method = req.method();
        bool wantsBody = method == http::verb::post || method == http::verb::put || method == http::verb::patch;
        // Must come before the is_done test: without a length the parser takes the request as
        // complete after its header, and a POST would be dispatched with an empty body.
        // "Content-Length: 0" passes.
        if (wantsBody && !parser_->content_length() && !parser_->chunked()) {
            Refuse(411, "a body needs Content-Length or chunked transfer");
            return;
        }
        if (parser_->is_done()) {
            Dispatch();
            return;
        }
        if (SameName(std::string_view(req[http::field::expect].data(), req[http::field::expect].size()),
                     "100-continue")) {
            // Static because async_write does not copy the bytes, which must live until its
            // callback. The request deadline keeps running meanwhile.
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            net::async_write(socket_, net::buffer(kContinue),
                             [self = shared_from_this()](beast::error_code e, std::size_t) {
                                 if (e) {
                                     self->ReadFailed(e);
                                     return;
                                 }
                                 self->ReadBody();
                             });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->ReadFailed(ec);
                return;
            }
            self->Dispatch();
        });
    }

    // A timeout arrives as a cancelled operation and would end as a 400, so timedOut_ is looked at
    // first. buffer_overflow can come from either half of a request: after a complete header it
    // means 413, before that 431.
    void ReadFailed(beast::error_code ec) {
        if (timedOut_) {
            Refuse(408, "the request took too long to arrive");
        } else if (ec == http::error::end_of_stream) {
            Shutdown();  // the peer closed between requests
        } else if (ec == http::error::header_limit) {
            Refuse(431, "the request's headers are larger than " + std::to_string(core_.limits.maxHeaderBytes) +
                            " bytes");
        } else if (ec == http::error::body_limit ||
                   (ec == http::error::buffer_overflow && parser_ && parser_->is_header_done())) {
            Refuse(413, "the body is larger than " + std::to_string(core_.limits.maxBodyBytes / 1024) + " KiB");
        } else if (ec == http::error::buffer_overflow) {
            Refuse(431, "the request's headers are too large");
        } else if (ec == net::error::connection_reset || ec == net::error::broken_pipe) {
            Shutdown();
        } else {
            // Malformed, or cut off by a half-closed peer: either way this
            // connection cannot carry another request.
            Refuse(400, "the request could not be read");
        }
    }

    // Cuts the target at the first '?' before decoding, so %3F stays in the path. "/a%20b+c?x=1+2"
    // gives the path "/a b+c", the query "x=1+2" and x as "1 2". Until the header is complete only
    // the address is filled in.
    HttpRequest Request(bool withBody) {
        HttpRequest r;
        r.remoteAddress = remote_;
        if (!parser_ || !parser_->is_header_done()) return r;
        auto& req = parser_->get();
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        auto q = r.target.find('?');
        r.path = Decode(std::string_view(r.target).substr(0, q), false);
        if (q != std::string::npos) {
            r.query = r.target.substr(q + 1);
            r.params = ParseQuery(r.query);
        }
        for (const auto& field : req) r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        // Moves the body out of the parser, so it can be had once per request.
        if (withBody) r.body = std::move(req.body());
        return r;
    }

    void Dispatch() {
        // No deadline runs while the handler works: the connection stays until its responder
        // answers, drops or is destroyed.
        Disarm();
        auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        version_ = req.version();
        std::string encoding(req[http::field::content_encoding]);
        for (auto& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        HttpRequest request = Request(true);
        if (encoding == "gzip" || encoding == "deflate") {
            std::string plain;
            // The parser held the packed size to this same limit; here it applies to the unpacked
            // size. The headers passed on still describe the body as sent, Content-Encoding
            // included.
            switch (Inflate(request.body, core_.limits.maxBodyBytes, plain)) {
                case InflateResult::Ok: request.body = std::move(plain); break;
                case InflateResult::TooLarge:
                    Refuse(413, "the body is larger than " + std::to_string(core_.limits.maxBodyBytes / 1024) +
                                    " KiB once decompressed");
                    return;
                case InflateResult::Bad: Refuse(400, "the body is not valid " + encoding); return;
            }
        }
        phase_ = Phase::Handling;
        auto state = std::make_shared<HttpResponder::State>();
        state->connection = shared_from_this();
        state->gate = core_.gate;
        try {
            // The handler may answer before it returns: Deliver only posts, so Answer runs after
            // this callback has finished.
            core_.handler(std::move(request), HttpResponder(std::move(state)));
        } catch (const std::exception&) {
            // The responder went with the exception and dropped the connection.
        }
    }

    // The status is set after the refusal function has run, so that function cannot change it. The
    // connection has to close, because the unread rest of the request could be taken for the start
    // of another.
    void Refuse(int status, const std::string& message) {
        Disarm();
        phase_ = Phase::Handling;
        HttpResponse response;
        HttpRequest partial = Request(false);
        if (core_.refusal) {
            response = core_.refusal(partial, status, message);
        } else {
            response.body = message + "\n";
        }
        response.status = status;
        if (status == 503) response.headers.emplace_back("Retry-After", "1");
        Write(std::move(response), true);
    }

    // The callback holds res because async_write refers to the message until it ends. Connection
    // and Content-Length are skipped since keep_alive and prepare_payload set them, but a
    // "Connection: close" from the handler still counts. A Content-Type among the headers replaces
    // contentType.
    void Write(HttpResponse r, bool refused) {
        auto res = std::make_shared<http::response<http::string_body>>();
        res->result(static_cast<unsigned>(r.status));
        res->version(version_ == 10 ? 10 : 11);
        res->set(http::field::content_type, r.contentType);
        for (const auto& [name, value] : r.headers) {
            if (!SameName(name, "Connection") && !SameName(name, "Content-Length")) res->set(name, value);
        }
        bool close = refused || r.close || !keepAlive_ ||
                     std::any_of(r.headers.begin(), r.headers.end(), [](const auto& h) {
                         return SameName(h.first, "Connection") && SameName(h.second, "close");
                     });
        res->body() = std::move(r.body);
        res->keep_alive(!close);
        res->prepare_payload();
        phase_ = Phase::Writing;
        Arm(core_.limits.writeTimeoutMs);
        http::async_write(socket_, *res, [self = shared_from_this(), res, close](beast::error_code ec, std::size_t) {
            self->Disarm();
            if (ec) {
                self->Shutdown();
            } else if (close) {
                self->Linger();
            } else {
                self->WaitForRequest();
            }
        });
    }

    // After an answer that ends the connection: the sending side is shut and
    // what the peer still sends is read and thrown away for a short while,
    // so the answer is not lost to a reset over the unread rest of a
    // refused body.
    void Linger() {
        phase_ = Phase::Lingering;
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        // By default 4 * 65536 + 65536 = 327680 bytes are let through. Drain does not arm the
        // timer again, so its time, one second at most, covers the reads together.
        lingerLeft_ = 4 * core_.limits.maxBodyBytes + 65536;
        Arm(std::min(1000, core_.limits.requestTimeoutMs));
        Drain();
    }
    void Drain() {
        socket_.async_read_some(net::buffer(drain_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            if (ec || n >= self->lingerLeft_) {
                self->Shutdown();
                return;
            }
            self->lingerLeft_ -= n;
            self->Drain();
        });
    }

public:
    void Shutdown() {
        // Closing the socket ends pending operations with errors, and their callbacks may come
        // back here.
        if (closed_) return;
        closed_ = true;
        Disarm();
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

private:
    HttpServer::Core& core_;
    // Has to stand before timer_, which takes its executor from this socket; members are built in
    // the order they are declared.
    tcp::socket socket_;
    net::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string remote_;
    Phase phase_ = Phase::Waiting;
    std::uint64_t timerGeneration_ = 0;
    bool timedOut_ = false;
    bool closed_ = false;
    bool keepAlive_ = true;
    unsigned version_ = 11;
    bool overCap_ = false;
    std::size_t lingerLeft_ = 0;
    std::array<char, 8192> drain_{};
};

// The last copy went without an answer, so the connection is dropped. The callback takes its own
// pointer to it, as this object is gone when it runs.
HttpResponder::State::~State() {
    if (!answered.exchange(true)) {
        gate->Post(connection->Executor(), [c = connection] { c->Answer(std::nullopt); });
    }
}

void HttpResponder::State::Deliver(std::optional<HttpResponse> response) {
    if (answered.exchange(true)) return;
    gate->Post(connection->Executor(), [c = connection, r = std::move(response)]() mutable { c->Answer(std::move(r)); });
}

void HttpResponder::Send(HttpResponse response) const { state_->Deliver(std::move(response)); }
void HttpResponder::Drop() const { state_->Deliver(std::nullopt); }

// Each accept queues the next. A strand per socket keeps one connection's callbacks from
// overlapping, while different connections spread over the threads.
void HttpServer::Core::Accept() {
    acceptor->async_accept(net::make_strand(*io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
        if (ec) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            acceptRetry->expires_after(std::chrono::milliseconds(50));
            acceptRetry->async_wait([this](beast::error_code e) {
                if (!e) Accept();
            });
            return;
        }
        // With the default cap, a connection arriving while 4096 are open is still accepted, so
        // that it can be told 503.
        bool overCap = open.load() >= limits.maxConnections;
        std::make_shared<Connection>(*this, std::move(socket), overCap)->Start();
        Accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, Refusal refusal) : core_(std::make_shared<Core>()) {
    core_->limits = limits;
    core_->handler = std::move(handler);
    core_->refusal = std::move(refusal);
}

HttpServer::~HttpServer() { Stop(); }

// While running, a second call gives the bound port and ignores the one asked for. For port 0 the
// system picks the number, which local_endpoint then reports.
int HttpServer::Start(int port) {
    auto& c = *core_;
    if (c.running) return c.acceptor->local_endpoint().port();
    c.io = std::make_unique<net::io_context>(std::max(1, c.limits.ioThreads));
    c.acceptor = std::make_unique<tcp::acceptor>(*c.io);
    c.acceptRetry = std::make_unique<net::steady_timer>(*c.io);
    beast::error_code ec;
    tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
    c.acceptor->open(endpoint.protocol(), ec);
    // Address reuse only: with port sharing a second server would bind a
    // taken port and split the connections with the first.
    if (!ec) c.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) c.acceptor->bind(endpoint, ec);
    if (!ec) c.acceptor->listen(std::max(512, c.limits.listenBacklog), ec);
    if (ec) {
        // The acceptor and the timer go before the context they refer to.
        c.acceptor.reset();
        c.acceptRetry.reset();
        c.io.reset();
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
    }
    int bound = c.acceptor->local_endpoint().port();
    {
        std::lock_guard lock(c.gate->mutex);
        c.gate->open = true;
    }
    c.workers = std::make_unique<net::thread_pool>(static_cast<std::size_t>(std::max(1, c.limits.workerThreads)));
    // Queued before the threads start: run() returns once the context has no work, so without a
    // pending accept they would end at once.
    c.Accept();
    for (int i = 0; i < std::max(1, c.limits.ioThreads); ++i) c.threads.emplace_back([io = c.io.get()] { io->run(); });
    c.running = true;
    return bound;
}

// Joins the connection and worker threads, so it must not be called from one of them, such as in a
// handler. Work already queued for the workers runs to its end first, and a long job delays the
// return.
void HttpServer::Stop() {
    auto& c = *core_;
    if (!c.running) return;
    c.running = false;
    c.io->stop();
    for (auto& t : c.threads) t.join();
    c.threads.clear();
    // Work still queued may hold responders; they post into the stopped
    // context, which keeps what they post until it goes below.
    c.workers->join();
    c.workers.reset();
    {
        std::lock_guard lock(c.gate->mutex);
        c.gate->open = false;
    }
    // Going, the context destroys every connection it still holds, which closes their sockets.
    c.acceptRetry.reset();
    c.acceptor.reset();
    c.io.reset();
    // The next Start opens this new gate; opening the old one again would let earlier responders
    // post to connections of the destroyed context.
    c.gate = std::make_shared<Gate>();
}

// Outside a run there is no pool, and the work is discarded without being called.
void HttpServer::RunBlocking(std::function<void()> work) {
    if (core_->workers) net::post(*core_->workers, std::move(work));
}

// The wait's callback owns the timer and the returned function holds it weakly, so cancelling
// after done has run does nothing. The cancel is posted to the timer's strand, as a timer must not
// be used by two threads at once. If the time was already up, done still gets true. It runs on a
// connection thread and must not block.
std::function<void()> HttpServer::RunAfter(int ms, std::function<void(bool)> done) {
    auto& c = *core_;
    if (!c.io) return [] {};
    auto timer = std::make_shared<net::steady_timer>(net::make_strand(*c.io));
    timer->expires_after(std::chrono::milliseconds(std::max(0, ms)));
    timer->async_wait([timer, done = std::move(done)](beast::error_code ec) { done(!ec); });
    return [gate = c.gate, weak = std::weak_ptr<net::steady_timer>(timer)] {
        // Under the gate's lock, so the timer cannot outlive its context here.
        std::lock_guard lock(gate->mutex);
        if (!gate->open) return;
        if (auto t = weak.lock()) net::post(t->get_executor(), [t] { t->cancel(); });
    };
}

int HttpServer::OpenConnections() const { return core_->open.load(); }

}  // namespace server
