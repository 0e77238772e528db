#include "desktop/ExploreNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr const char* kTag = "explore";
constexpr auto kPoll = std::chrono::milliseconds(1);
// Beyond the client's own time-outs: a reply this late is handed on whenever it comes.
constexpr auto kLongestWait = std::chrono::seconds(20);

} // namespace

engine::HttpClient::RequestId ExploreNetwork::send(engine::HttpRequest request, Callback callback) {
    const RequestId id = nextId_++;
    Pending& pending = pending_[id];
    pending.callback = std::move(callback);
    pending.due = frame_ + replyFrames_;
    pending.wireId = wire_->send(std::move(request), [this, id](const engine::HttpResponse& response) {
        if (const auto found = pending_.find(id); found != pending_.end()) {
            found->second.reply = response;
        }
    });
    sentSinceLastFrame_ = true;
    return id;
}

void ExploreNetwork::cancel(RequestId id) {
    if (const auto found = pending_.find(id); found != pending_.end()) {
        wire_->cancel(found->second.wireId);
        pending_.erase(found);
    }
}

void ExploreNetwork::cancelAll() {
    wire_->cancelAll();
    pending_.clear();
}

// The wire's replies come through the main-thread queue. It runs here, before the frame's input,
// in every frame after one that sent, whether or not the replies are in yet: so the tasks the game
// queued itself always run at the same point too.
void ExploreNetwork::awaitReplies() {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    const auto waiting = [this] {
        for (const auto& [id, pending] : pending_) {
            if (!pending.reply) {
                return true;
            }
        }
        return false;
    };
    engine::MainThreadQueue::getInstance().runPending();
    while (waiting()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            engine::Log::warn(kTag,
                              "a development server's reply is later than every time-out; handed on when it comes");
            return;
        }
        std::this_thread::sleep_for(kPoll);
        engine::MainThreadQueue::getInstance().runPending();
    }
}

void ExploreNetwork::beforeFrame(bool gameRuns) {
    if (sentSinceLastFrame_) {
        sentSinceLastFrame_ = false;
        awaitReplies();
    }
    if (!gameRuns) {
        return;
    }
    ++frame_;
    std::vector<RequestId> due;
    for (const auto& [id, pending] : pending_) {
        if (pending.reply && pending.due <= frame_) {
            due.push_back(id);
        }
    }
    // In the order sent; a callback may send or cancel.
    for (const RequestId id : due) {
        const auto found = pending_.find(id);
        if (found == pending_.end()) {
            continue;
        }
        Pending pending = std::move(found->second);
        pending_.erase(found);
        pending.callback(*pending.reply);
    }
}
