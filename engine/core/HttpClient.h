#pragma once

#include "engine/core/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Sends HTTP requests and hands each reply to its callback on the main thread, through the main-thread
// queue (or the scheduler, for the recording client), never from inside send(). Call it on the main
// thread only. A cancelled request, or one still out when its client goes, gets no callback.
//
// The process has one client in a slot: a RecordingHttpClient until a host installs a network one,
// so nothing reaches the network unless a host asks for it.
class HttpClient {
public:
    using RequestId = uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Never 0.
    virtual RequestId send(HttpRequest request, Callback callback) = 0;
    virtual void cancel(RequestId id) = 0;
    virtual void cancelAll() = 0;

    static HttpClient& getInstance();
    // Destroys the client in the slot (cancelling what it has out) and puts this one there; null puts a
    // fresh RecordingHttpClient there.
    static void install(std::unique_ptr<HttpClient> client);
    static void reset() { install(nullptr); }
};

} // namespace engine
