#pragma once

#include "devserver/DevServer.h"
#include "engine/core/HttpClient.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/CurlHttpClient.h"
#include "services/ServiceAddresses.h"
#include "support/MainThreadWait.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The network client and the development server for one test on loopback: every web service of the
// game points at an in-process kobaru-devserver on a port the system picks, and requests go through
// the real client, which is counted so that a test can wait for every reply. Make it after the
// process state is fresh (a SceneRig) and keep it while requests are out.
class NetworkRig {
public:
    // The client gives up on a silent server after this.
    static constexpr std::chrono::milliseconds kTimeout{1500};

    explicit NetworkRig(DevServer::Options options = {}) : server_(withFixtures(std::move(options))) {
        engine::MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
        engine::CurlHttpClient::Limits limits;
        limits.connectTimeout = kTimeout;
        limits.totalTimeout = kTimeout;
        auto counting = std::make_unique<Counting>(engine::CurlHttpClient::create(limits));
        client_ = counting.get();
        engine::HttpClient::install(std::move(counting));
        ServiceAddresses addresses;
        addresses.timeServiceUser = "timer";
        addresses.timeServicePassword = "tick:tock";
        addresses.reportServiceUser = "reporter";
        addresses.reportServicePassword = "s3cret";
        ServiceAddresses::install(addresses.pointedAt(server_.address()));
    }
    ~NetworkRig() {
        // The client first: a connection it keeps open would hold the server's stop for seconds.
        engine::HttpClient::reset();
        server_.stop();
        engine::MainThreadQueue::getInstance().clear();
    }
    NetworkRig(const NetworkRig&) = delete;
    NetworkRig& operator=(const NetworkRig&) = delete;

    DevServer& server() { return server_; }
    // Every service at a loopback port that refuses connections.
    void pointAtRefusingPort(int port) { pointAt("http://127.0.0.1:" + std::to_string(port)); }
    // Every service at another server ("http://127.0.0.1:PORT"), a hostile one of the test's own.
    void pointAt(const std::string& server) { ServiceAddresses::install(ServiceAddresses::get().pointedAt(server)); }

    size_t sentCount() const { return client_->sent; }
    size_t answeredCount() const { return client_->answered; }
    // Drains the main-thread queue, as the frame loop does, until every request sent has its reply.
    bool settle(std::chrono::milliseconds patience = std::chrono::seconds(20)) const {
        return runMainThreadUntil([this] { return client_->answered == client_->sent; }, patience);
    }

private:
    class Counting : public engine::HttpClient {
    public:
        explicit Counting(std::unique_ptr<engine::HttpClient> inner) : inner_(std::move(inner)) {}
        RequestId send(engine::HttpRequest request, Callback callback) override {
            ++sent;
            return inner_->send(std::move(request), [this, callback](const engine::HttpResponse& response) {
                ++answered;
                callback(response);
            });
        }
        void cancel(RequestId id) override { inner_->cancel(id); }
        void cancelAll() override { inner_->cancelAll(); }

        size_t sent = 0;
        size_t answered = 0;

    private:
        std::unique_ptr<engine::HttpClient> inner_;
    };

    static DevServer::Options withFixtures(DevServer::Options options) {
        if (options.fixtures.empty()) {
            options.fixtures = KOBARU_SOURCE_DIR "/assets/dev-server";
        }
        return options;
    }

    DevServer server_;
    Counting* client_ = nullptr;
};

// The ways a request can fail, each of which must change nothing.
enum class NetworkFailure { Status500, Refused, Timeout, HugeBody, HalfBody };

inline const std::vector<NetworkFailure>& allNetworkFailures() {
    static const std::vector<NetworkFailure> failures = {NetworkFailure::Status500, NetworkFailure::Refused,
                                                         NetworkFailure::Timeout, NetworkFailure::HugeBody,
                                                         NetworkFailure::HalfBody};
    return failures;
}

inline const char* describe(NetworkFailure failure) {
    switch (failure) {
    case NetworkFailure::Status500:
        return "status 500";
    case NetworkFailure::Refused:
        return "connection refused";
    case NetworkFailure::Timeout:
        return "timeout";
    case NetworkFailure::HugeBody:
        return "5 MB body";
    case NetworkFailure::HalfBody:
        return "half a body";
    }
    return "?";
}

// Sets the server (or the addresses, for a refused connection) up to fail that way. The refusing
// port must outlive the requests.
inline void arrange(NetworkRig& rig, NetworkFailure failure, int refusingPort) {
    switch (failure) {
    case NetworkFailure::Status500:
        rig.server().setFault(DevServer::Fault::Status, 500);
        break;
    case NetworkFailure::Refused:
        rig.pointAtRefusingPort(refusingPort);
        break;
    case NetworkFailure::Timeout:
        rig.server().setFault(DevServer::Fault::Silent);
        break;
    case NetworkFailure::HugeBody:
        rig.server().setFault(DevServer::Fault::Huge);
        break;
    case NetworkFailure::HalfBody:
        rig.server().setFault(DevServer::Fault::Truncated);
        break;
    }
}
