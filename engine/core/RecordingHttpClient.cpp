/*
 * Plays the network's part without doing any I/O. send files each request under a fresh id and
 * keeps its callback in a shared state; a reply becomes a one-shot timer on the director's
 * scheduler that looks the callback up again when it fires. Cancelling only removes the waiting
 * entry, so a timer already set finds nothing and does nothing.
 */
#include "engine/core/RecordingHttpClient.h"

#include "engine/core/Director.h"

#include <cstdio>

namespace engine {
namespace {

// Unique across clients, so a reply timer of one never replaces another's.
std::string deliveryKey(const void* state, HttpClient::RequestId id) {
    char key[64];
    std::snprintf(key, sizeof key, "http-reply-%p-%llu", state, static_cast<unsigned long long>(id));
    return key;
}

} // namespace

RecordingHttpClient::RecordingHttpClient() : state_(std::make_shared<State>()) {}

RecordingHttpClient::~RecordingHttpClient() {
    // Timers already set hold their own reference to the state, so it can outlive this object; the
    // flag and the emptied map make them return without calling anyone.
    state_->alive = false;
    state_->waiting.clear();
}

HttpClient::RequestId RecordingHttpClient::send(HttpRequest request, Callback callback) {
    const RequestId id = nextId_++;
    sent_.push_back({id, std::move(request)});
    state_->waiting[id] = std::move(callback);
    return id;
}

void RecordingHttpClient::cancel(RequestId id) {
    state_->waiting.erase(id);
}

void RecordingHttpClient::cancelAll() {
    state_->waiting.clear();
}

bool RecordingHttpClient::isWaiting(RequestId id) const {
    return state_->waiting.count(id) != 0;
}

size_t RecordingHttpClient::waitingCount() const {
    return state_->waiting.size();
}

bool RecordingHttpClient::reply(RequestId id, HttpResponse response, float delay) {
    if (!isWaiting(id)) {
        return false;
    }
    for (const Sent& sent : sent_) {
        if (sent.id == id) {
            response.tag = sent.request.tag;
        }
    }
    const std::shared_ptr<State> state = state_;
    // Interval 0 and repeat 0 give a single call. A second reply to the same id before delivery
    // has the same key, so it replaces the first.
    Director::getInstance().getScheduler().schedule(
        [state, id, response = std::move(response)](float) {
            const auto found = state->waiting.find(id);
            if (!state->alive || found == state->waiting.end()) {
                return;
            }
            // Taken out of the map before the call, so the callback already sees its request as
            // answered and may send or cancel without disturbing the function being run.
            const Callback callback = std::move(found->second);
            state->waiting.erase(found);
            if (callback) {
                callback(response);
            }
        },
        nullptr, deliveryKey(state.get(), id), 0, 0, delay);
    return true;
}

bool RecordingHttpClient::replyTo(const std::string& tag, HttpResponse response, float delay) {
    for (const Sent& sent : sent_) {
        if (sent.request.tag == tag && isWaiting(sent.id)) {
            return reply(sent.id, std::move(response), delay);
        }
    }
    return false;
}

HttpResponse RecordingHttpClient::ok(std::string body, long status) {
    HttpResponse response;
    // A 204 counts as success, a 302 or 404 does not, though its body is kept all the same.
    response.succeeded = status >= 200 && status < 300;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpResponse RecordingHttpClient::failure(std::string error, long status) {
    HttpResponse response;
    response.status = status;
    response.error = std::move(error);
    return response;
}

} // namespace engine
