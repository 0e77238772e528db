#pragma once

#include "engine/core/HttpClient.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The network client of a browser page: the page's fetch (engine/web/WebFetch.js), asynchronous on
// the page's one thread. It keeps the native client's rules where a page can: http and https only,
// a header or URL with a line break fails unsent, a reply larger than the body limit fails (the
// transfer is aborted as soon as it passes it), no reply headers within the reply timeout or no
// whole reply within the total timeout fails, a redirect is followed only within the request's
// origin, and a reply succeeds only with a 2xx status (other statuses keep their body). The browser
// itself limits connections per host and verifies TLS. Replies reach their callbacks through the
// main-thread queue, never from inside send().
//
// Destroying the client aborts its transfers and drops replies not yet delivered.
class FetchHttpClient : public HttpClient {
public:
    struct Limits {
        // Until the reply's status and headers arrive: a fetch cannot tell connecting from waiting.
        std::chrono::milliseconds replyTimeout{10000};
        std::chrono::milliseconds totalTimeout{30000};
        size_t maxBodyBytes = 4 * 1024 * 1024;
    };

    FetchHttpClient() : FetchHttpClient(Limits{}) {}
    explicit FetchHttpClient(const Limits& limits);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    RequestId send(HttpRequest request, Callback callback) override;
    void cancel(RequestId id) override;
    void cancelAll() override;

    // The page's report of a transfer that ended: `error` is empty when a reply arrived whole.
    static void transferEnded(RequestId id, long status, std::string body, const std::string& headerLines,
                              std::string error);

private:
    // Shared with the posted replies, which may outlive the client.
    struct Waiting {
        std::string tag;
        Callback callback;
    };
    struct State {
        std::map<RequestId, Waiting> waiting;
    };

    static void post(const std::shared_ptr<State>& state, RequestId id, HttpResponse response);

    Limits limits_;
    std::shared_ptr<State> state_;
};

} // namespace engine
