#pragma once

#include "engine/core/HttpClient.h"

#include <map>
#include <memory>
#include <optional>

// The game's network client while the explorer plays against its own server: requests go out
// through the real client, but each reply reaches the game a fixed number of frames after its request,
// however long the wire took, so that a replay sees every reply in the same frame.
//
// The real replies are awaited at the start of the frame after their request, before that frame's
// input: the server answers on loopback at once, or, when it is told to say nothing, the client's own
// time-out ends the wait.
class ExploreNetwork : public engine::HttpClient {
public:
    explicit ExploreNetwork(std::unique_ptr<engine::HttpClient> wire) : wire_(std::move(wire)) {}

    RequestId send(engine::HttpRequest request, Callback callback) override;
    void cancel(RequestId id) override;
    void cancelAll() override;

    // Frames between a request and its reply, for the requests sent from now on.
    void setReplyFrames(int frames) { replyFrames_ = frames; }

    // At the start of each frame: waits for the replies of the last frame's requests, then hands the
    // replies that are due to the game. `gameRuns`: false in the background, where no frame counts.
    void beforeFrame(bool gameRuns);

private:
    struct Pending {
        Callback callback;
        long due = 0;
        RequestId wireId = 0;
        std::optional<engine::HttpResponse> reply;
    };

    void awaitReplies();

    std::map<RequestId, Pending> pending_;
    RequestId nextId_ = 1;
    long frame_ = 0;
    int replyFrames_ = 0;
    bool sentSinceLastFrame_ = false;
    // Last, so that it goes first, and with it every callback into this client.
    std::unique_ptr<engine::HttpClient> wire_;
};
