#pragma once

#include "engine/core/HttpClient.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>

namespace engine {

// The network client: libcurl's multi interface on one worker thread for every request. Redirects are
// followed up to 5 times and only within the request's scheme, host and port (any other is a failed
// reply), TLS peers and host names are verified, and a reply larger than the body limit fails. Replies reach their
// callbacks through the main-thread queue.
//
// Destroying the client aborts every transfer, joins the worker and drops replies not yet delivered,
// so no callback runs after it is gone.
class CurlHttpClient : public HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds totalTimeout{30000};
        size_t maxBodyBytes = 4 * 1024 * 1024;
        // Further requests to a host wait for a free connection, as a browser's do.
        long maxConnectionsPerHost = 6;
    };

    // Null, logged, when libcurl cannot start.
    static std::unique_ptr<CurlHttpClient> create(const Limits& limits);
    static std::unique_ptr<CurlHttpClient> create() { return create(Limits{}); }
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId send(HttpRequest request, Callback callback) override;
    void cancel(RequestId id) override;
    void cancelAll() override;

private:
    struct Worker;
    struct Deliveries;

    CurlHttpClient(std::unique_ptr<Worker> worker, std::shared_ptr<Deliveries> deliveries);

    std::unique_ptr<Worker> worker_;
    std::shared_ptr<Deliveries> deliveries_;
    std::thread thread_;
    RequestId nextId_ = 1;
};

} // namespace engine
