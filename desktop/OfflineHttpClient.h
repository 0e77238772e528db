#pragma once

#include "engine/core/HttpClient.h"

#include <map>
#include <memory>

// The player without a network: every request fails at once ("offline", no status), answered on the
// main thread as a real client would, so the game behaves as on a phone without a connection.
class OfflineHttpClient : public engine::HttpClient {
public:
    OfflineHttpClient();
    ~OfflineHttpClient() override;
    OfflineHttpClient(const OfflineHttpClient&) = delete;
    OfflineHttpClient& operator=(const OfflineHttpClient&) = delete;

    RequestId send(engine::HttpRequest request, Callback callback) override;
    void cancel(RequestId id) override;
    void cancelAll() override;

private:
    // Shared with the posted answers, which may outlive the client.
    struct State {
        std::map<RequestId, Callback> waiting;
    };

    std::shared_ptr<State> state_;
    RequestId nextId_ = 1;
};
