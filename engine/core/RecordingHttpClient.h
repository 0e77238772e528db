#pragma once

#include "engine/core/HttpClient.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// The headless client: records every request and answers only when a test tells it to, on the
// director's clock, so a reply "after 2 s" arrives on the tick where 2 s of game time have passed.
//
//   auto recorder = std::make_unique<RecordingHttpClient>();
//   RecordingHttpClient& http = *recorder;
//   HttpClient::install(std::move(recorder));
//   ... code under test sends ...
//   http.replyTo("Timestamp", RecordingHttpClient::ok("20240101120000"));
//   rig.step();
class RecordingHttpClient : public HttpClient {
public:
    struct Sent {
        RequestId id;
        HttpRequest request;
    };

    RecordingHttpClient();
    ~RecordingHttpClient() override;
    RecordingHttpClient(const RecordingHttpClient&) = delete;
    RecordingHttpClient& operator=(const RecordingHttpClient&) = delete;

    RequestId send(HttpRequest request, Callback callback) override;
    void cancel(RequestId id) override;
    void cancelAll() override;

    // Every request sent, answered or not, in order.
    const std::vector<Sent>& sent() const { return sent_; }
    // Sent, not yet answered and not cancelled.
    bool isWaiting(RequestId id) const;
    size_t waitingCount() const;

    // Delivers the reply (its tag set from the request) after `delay` seconds of the director's clock,
    // at the earliest on the next tick. False when that request is not waiting.
    bool reply(RequestId id, HttpResponse response, float delay = 0);
    // The same for the oldest waiting request with this tag.
    bool replyTo(const std::string& tag, HttpResponse response, float delay = 0);

    static HttpResponse ok(std::string body, long status = 200);
    static HttpResponse failure(std::string error, long status = 0);

private:
    // Shared with the scheduled deliveries, which may outlive the client.
    struct State {
        bool alive = true;
        std::map<RequestId, Callback> waiting;
    };

    std::shared_ptr<State> state_;
    std::vector<Sent> sent_;
    RequestId nextId_ = 1;
};

} // namespace engine
