/*
 * Runs a real HTTP server inside the test process, with fixed routes that misbehave on purpose and
 * a table of replies the test fills in. The constructor registers the routes, binds the port and
 * only then starts the thread, so the port is known before a request can arrive. Handlers run on
 * the server's pool threads while the test reads the record or adds replies, so both sides share
 * that state under one mutex. The destructor frees held requests before it stops the server. A
 * second class keeps a bound port that nobody listens on.
 */
#include "support/LoopbackServer.h"

#include "devserver/ServerThread.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kHost = "127.0.0.1";
// Enough threads that held requests never starve the others.
constexpr size_t kServerThreads = 32;
// A held request answers by itself after this, so a test that forgets to release cannot hang.
constexpr auto kLongestHold = std::chrono::seconds(60);
constexpr time_t kKeepAliveSeconds = 1;
constexpr size_t kTruncatedAnnounced = 1000;
constexpr size_t kTruncatedSent = 100;

// An absent parameter counts as 0, so /slow answers at once and /huge sends an empty body.
long long queryNumber(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? std::stoll(request.get_param_value(name)) : 0;
}

} // namespace

struct LoopbackServer::Impl {
    httplib::Server server;
    // Declared after the server it refers to, so it is destroyed first.
    ServerThread thread{server};
    // Stays positive only while binding and starting have both succeeded; running() relies on
    // that.
    int port = -1;

    // Guards releasing, received and served, which pool threads and the test's thread both touch.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool releasing = false;
    std::vector<Received> received;
    std::map<std::string, Reply> served;

    void answerServed(const httplib::Request& request, httplib::Response& response) {
        // Must come before the lock below: record() takes the same mutex, which is not recursive.
        // Requests for unknown paths are recorded too.
        record(request);
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = served.find(request.path);
        if (found == served.end()) {
            response.status = 404;
            return;
        }
        response.status = found->second.status;
        for (const auto& [name, value] : found->second.headers) {
            response.set_header(name, value);
        }
        response.set_content(found->second.body, found->second.contentType.c_str());
    }

    void record(const httplib::Request& request) {
        Received entry;
        entry.method = request.method;
        entry.path = request.path;
        for (const auto& [name, value] : request.params) {
            entry.query.emplace(name, value);
        }
        for (const auto& [name, value] : request.headers) {
            entry.headers.emplace(name, value);
        }
        entry.body = request.body;
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(std::move(entry));
    }

    void routes() {
        const auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_header("X-Echo-Method", request.method);
            response.set_content("echo", "text/plain");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Get("/status/500", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.status = 500;
            response.set_content("server error", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            std::this_thread::sleep_for(std::chrono::milliseconds(queryNumber(request, "ms")));
            response.set_content("slow", "text/plain");
        });
        server.Get("/hang", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            std::unique_lock<std::mutex> lock(mutex);
            // Waiting gives up the mutex, so other requests can still be recorded and release()
            // can set the flag. The predicate also covers a release() made before this request
            // came: it then answers at once.
            released.wait_for(lock, kLongestHold, [this] { return releasing; });
            response.set_content("late", "text/plain");
        });
        server.Get("/truncated", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // The first call, at offset 0, sends 100 of the 1000 bytes announced; the next comes
            // at offset 100 and returns false, leaving the client 900 bytes short.
            response.set_content_provider(kTruncatedAnnounced, "text/plain",
                                          [](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset != 0) {
                                                  return false; // drops the connection short of the length
                                              }
                                              const std::string part(kTruncatedSent, 't');
                                              sink.write(part.data(), part.size());
                                              return true;
                                          });
        });
        server.Get("/huge", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content(std::string(static_cast<size_t>(queryNumber(request, "bytes")), 'x'), "text/plain");
        });
        const auto served = [this](const httplib::Request& request, httplib::Response& response) {
            answerServed(request, response);
        };
        // httplib tries handlers in the order they were registered, so these catch-alls must stay
        // last. A reply served at "/echo" is therefore never reached, while a POST to "/slow" does
        // land here, as only GET is registered for it.
        server.Get(".*", served);
        server.Post(".*", served);
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    // The server owns the pool this returns and deletes it; the hook must be set before listening
    // starts, when it is called.
    impl_->server.new_task_queue = [] {
        return new httplib::ThreadPool(kServerThreads);
    };
    impl_->routes();
    // A connection left open by a client still alive holds the server's stop for this long.
    impl_->server.set_keep_alive_timeout(kKeepAliveSeconds);
    impl_->port = impl_->server.bind_to_any_port(kHost);
    // A failed start is reported like a failed bind, through the port.
    if (impl_->port > 0 && !impl_->thread.start()) {
        impl_->port = -1;
    }
}

LoopbackServer::~LoopbackServer() {
    // Stopping waits for the pool's threads, so a request still held in /hang would delay it by up
    // to kLongestHold.
    release();
    impl_->thread.stop();
}

bool LoopbackServer::running() const {
    return impl_->port > 0;
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port) + pathAndQuery;
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Copies under the lock, so the caller's list does not change as more requests arrive.
    return impl_->received;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received.size();
}

void LoopbackServer::release() {
    {
        // Set under the mutex so that a handler between checking the flag and going to sleep
        // cannot miss the notification. Nothing clears the flag: later /hang requests are not
        // held.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->releasing = true;
    }
    impl_->released.notify_all();
}

void LoopbackServer::serve(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->served[path] = std::move(reply);
}

RefusingPort::RefusingPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reads back; if any step
    // fails, port_ stays 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

RefusingPort::~RefusingPort() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string RefusingPort::url(const std::string& pathAndQuery) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + pathAndQuery;
}
