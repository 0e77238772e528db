/*
 * Answers each request with an error from the main-thread queue, never from inside send, so
 * callers get their id before the callback runs. The waiting map decides whether an answer is
 * still wanted: cancelling or destroying the client removes the entry.
 */
#include "desktop/OfflineHttpClient.h"

#include "engine/core/MainThreadQueue.h"

OfflineHttpClient::OfflineHttpClient() : state_(std::make_shared<State>()) {}

OfflineHttpClient::~OfflineHttpClient() {
    state_->waiting.clear();
}

engine::HttpClient::RequestId OfflineHttpClient::send(engine::HttpRequest request, Callback callback) {
    const RequestId id = nextId_++;
    state_->waiting[id] = std::move(callback);
    std::weak_ptr<State> weak = state_;
    engine::MainThreadQueue::getInstance().post([weak, id, tag = std::move(request.tag)] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return;
        }
        const auto found = state->waiting.find(id);
        if (found == state->waiting.end()) {
            return;
        }
        const Callback callback = std::move(found->second);
        // Erased before the call, so the callback can send or cancel without disturbing this
        // entry.
        state->waiting.erase(found);
        engine::HttpResponse response;
        response.tag = tag;
        response.error = "offline";
        callback(response);
    });
    return id;
}

void OfflineHttpClient::cancel(RequestId id) {
    state_->waiting.erase(id);
}

void OfflineHttpClient::cancelAll() {
    state_->waiting.clear();
}
