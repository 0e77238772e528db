/*
 * Serves canned replies and the time over HTTP on loopback, and can spoil those replies on demand.
 * The constructor registers the routes, binds, and only then starts the accept thread, so handlers
 * find the options and the port already set. A handler loads a fixture or formats the time and
 * normally ends in answer(), which records the request, waits out the delay and applies the fault
 * in force. One mutex covers the state that callers and handlers share, and the condition variable
 * wakes handlers held by the silent fault.
 */
#include "DevServer.h"
#include "ServerThread.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

constexpr const char* kHost = "127.0.0.1";
// A request held by the silent fault occupies one of these threads for as long as it waits.
constexpr size_t kServerThreads = 16;
// A silent request lets go by itself after this, so nothing waits for ever.
constexpr auto kLongestSilence = std::chrono::seconds(120);
constexpr const char* kGarbage = "<html><body>502 Bad Gateway</body></html>\x01\x02";
constexpr const char* kServerPlaceholder = "{{server}}";

bool readFile(const std::string& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    contents = text.str();
    return true;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not itself expanded. `from`
    // must not be empty, since an empty string is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Checks only the form: the prefix is 6 characters, so "Basic x" passes. The credentials are not
// decoded or compared.
bool hasBasicAuthorization(const httplib::Request& request) {
    const std::string value = request.get_header_value("Authorization");
    return value.rfind("Basic ", 0) == 0 && value.size() > 6;
}

// The browser build may be pointed at this server only from a page on loopback; any other page's
// origin gets no grant, so the browser keeps the replies from it.
bool isLoopbackPage(const std::string& origin) {
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix(host);
        if (origin.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string rest = origin.substr(prefix.size());
        if (rest.empty()) {
            return true;
        }
        return rest.size() > 1 && rest.size() <= 6 && rest[0] == ':' &&
               rest.find_first_not_of("0123456789", 1) == std::string::npos;
    }
    return false;
}

void grantLoopbackPage(const httplib::Request& request, httplib::Response& response) {
    const std::string origin = request.get_header_value("Origin");
    if (!isLoopbackPage(origin)) {
        return;
    }
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
    if (request.method == "OPTIONS") {
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    }
}

} // namespace

struct DevServer::Impl {
    Options options;
    httplib::Server server;
    // Declared after `server`, so it is destroyed first and joins while the server still exists.
    ServerThread thread{server};
    int port = -1;

    // Guards `stopped`, `fault`, `faultStatus` and `received`. Handlers read `options` and `port`
    // without it, as both are set before the accept thread starts.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    Fault fault = Fault::None;
    int faultStatus = 500;
    std::vector<Received> received;

    int64_t now() const {
        return options.fixedTime != 0 ? options.fixedTime : static_cast<int64_t>(std::time(nullptr));
    }

    std::string address() const { return "http://" + std::string(kHost) + ":" + std::to_string(port); }

    void record(const httplib::Request& request) {
        Received entry{request.method, request.path, {}, {}, request.body};
        for (const auto& [name, value] : request.params) {
            // emplace keeps the first value of a repeated name, so a=1&a=2 is recorded as a=1;
            // repeated headers are treated alike.
            entry.query.emplace(name, value);
        }
        for (const auto& [name, value] : request.headers) {
            entry.headers.emplace(name, value);
        }
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(std::move(entry));
    }

    // The delay, then the fault in force or else the body.
    void answer(const httplib::Request& request, httplib::Response& response, std::string body,
                const char* contentType) {
        record(request);
        if (options.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
        }
        // Read after the delay, so a fault set while the request slept still applies to it.
        Fault current;
        int status;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = fault;
            status = faultStatus;
        }
        switch (current) {
        case Fault::Status:
            response.status = status;
            response.set_content("server error", "text/plain");
            return;
        case Fault::Garbage:
            response.set_content(kGarbage, contentType);
            return;
        case Fault::Huge:
            response.set_content(std::string(options.hugeBytes, 'x'), contentType);
            return;
        case Fault::Silent: {
            std::unique_lock<std::mutex> lock(mutex);
            // The mutex is released during the wait, so setFault() and stop() can get in. The
            // condition is tested before the first sleep, which covers a fault changed since the
            // copy above. Whatever ends the wait, the reply is a 503, not the new fault.
            stopping.wait_for(lock, kLongestSilence, [this] { return stopped || fault != Fault::Silent; });
            response.status = 503;
            return;
        }
        case Fault::Truncated: {
            // For a 14-byte date, 14 is announced and 7 are sent. The minimum of 2 leaves a
            // one-byte body short as well: 2 announced, 1 sent.
            const size_t announced = std::max<size_t>(body.size(), 2);
            // cpp-httplib calls the provider after answer() has returned and `body` is gone, so
            // the lambda shares ownership of the text.
            auto half = std::make_shared<std::string>(body.substr(0, announced / 2));
            response.set_content_provider(announced, contentType,
                                          [half](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset != 0) {
                                                  return false; // drops the connection short of the length
                                              }
                                              sink.write(half->data(), half->size());
                                              return true;
                                          });
            return;
        }
        case Fault::None:
            break;
        }
        response.set_content(body, contentType);
    }

    void fixture(const httplib::Request& request, httplib::Response& response, const std::string& name,
                 const char* contentType) {
        std::string contents;
        if (!readFile(options.fixtures + "/" + name, contents)) {
            // Recorded here because answer() is not reached; the 404 therefore comes without the
            // delay or the fault.
            record(request);
            response.status = 404;
            response.set_content("no fixture " + name, "text/plain");
            return;
        }
        // Done before answer(), so a truncated reply is measured on the replaced text.
        replaceAll(contents, kServerPlaceholder, address());
        answer(request, response, std::move(contents), contentType);
    }

    void routes() {
        // A browser asks before it sends credentials across origins.
        server.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        // cpp-httplib runs this after the handler and before the headers go out, so the grant also
        // reaches preflight, 401, 404 and faulty replies.
        server.set_post_routing_handler(grantLoopbackPage);
        server.Get("/date", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response, dateNumber(now()), "text/plain");
        });
        server.Post("/getCurrentTime.php", [this](const httplib::Request& request, httplib::Response& response) {
            if (!hasBasicAuthorization(request)) {
                // The refusal returns before answer(), so it is recorded by hand and takes neither
                // delay nor fault.
                record(request);
                response.status = 401;
                return;
            }
            answer(request, response, "{\"timeInString\":\"" + std::to_string(now()) + "\"}", "application/json");
        });
        server.Post("/plova/post/post_android.php",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        if (!hasBasicAuthorization(request)) {
                            record(request);
                            response.status = 401;
                            return;
                        }
                        fixture(request, response, "report.json", "application/json");
                    });
        server.Get("/ad/top/banner.php", [this](const httplib::Request& request, httplib::Response& response) {
            fixture(request, response, "cross-promotion.json", "application/json");
        });
        // The name admits no slash, and no dot before the extension, so the path stays within
        // images/.
        server.Get(R"(/ad/image/([A-Za-z0-9_-]+\.png))",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       fixture(request, response, "images/" + request.matches[1].str(), "image/png");
                   });
        server.Get("/app/apps2.php", [this](const httplib::Request& request, httplib::Response& response) {
            fixture(request, response, "more-apps.html", "text/html");
        });
        server.Get("/ad/android/house_top/", [this](const httplib::Request& request, httplib::Response& response) {
            fixture(request, response, "house-top.html", "text/html");
        });
        if (options.logRequests) {
            server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
                std::printf("%s %s -> %d\n", request.method.c_str(), request.path.c_str(), response.status);
                // Output to a pipe or file is buffered; the flush makes each line appear at once.
                std::fflush(stdout);
            });
        }
    }
};

DevServer::DevServer(const Options& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    impl_->fault = options.fault;
    impl_->faultStatus = options.status;
    impl_->server.new_task_queue = [] {
        return new httplib::ThreadPool(kServerThreads);
    };
    impl_->routes();
    if (options.port > 0) {
        impl_->port = impl_->server.bind_to_port(kHost, options.port) ? options.port : -1;
    } else {
        impl_->port = impl_->server.bind_to_any_port(kHost);
    }
    // The port is assigned before the thread starts because handlers read it through address(). A
    // loop that never ran is reported like a failed bind.
    if (impl_->port > 0 && !impl_->thread.start()) {
        impl_->port = -1;
    }
}

DevServer::~DevServer() {
    // Must happen before Impl is destroyed: the mutex, the condition variable and the records are
    // declared after `thread`, so they would go before it joins, while handlers may still use
    // them.
    stop();
}

bool DevServer::running() const {
    return impl_->port > 0;
}

int DevServer::port() const {
    return impl_->port;
}

std::string DevServer::address() const {
    return impl_->address();
}

void DevServer::setFault(Fault fault, int status) {
    {
        // Both values change under one lock, so no handler pairs a new fault with the old status.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->fault = fault;
        impl_->faultStatus = status;
    }
    // Silent requests let go, or else enough of them would hold every server thread.
    impl_->stopping.notify_all();
}

std::vector<DevServer::Received> DevServer::received() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

void DevServer::wait() {
    impl_->thread.wait();
}

void DevServer::stop() {
    {
        // Set and announced before the join: the accept loop ends only after its pool threads do,
        // and a silent request could otherwise hold it for up to 120 seconds.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->thread.stop();
}

std::string DevServer::dateNumber(int64_t epochSeconds) {
    const auto seconds = static_cast<std::time_t>(epochSeconds);
    std::tm utc{};
    // gmtime_r fills a local struct, where gmtime would share one among the handler threads. For
    // example, 1700000000 gives 20231114221320.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &utc);
    return text;
}

// Names match exactly, in lower case; on an unknown name `fault` keeps its value.
bool DevServer::parseFault(const std::string& name, Fault& fault) {
    static const std::map<std::string, Fault> faults = {
        {"none", Fault::None},       {"status", Fault::Status}, {"truncated", Fault::Truncated},
        {"garbage", Fault::Garbage}, {"silent", Fault::Silent}, {"huge", Fault::Huge},
    };
    const auto found = faults.find(name);
    if (found == faults.end()) {
        return false;
    }
    fault = found->second;
    return true;
}
