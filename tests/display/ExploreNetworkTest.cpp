/*
 * Drives ExploreNetwork over a wire that answers late and checks on which frame each reply lands.
 * The wire sleeps on a thread per request, then posts its answer to the main-thread queue; the
 * test calls beforeFrame and records each tag with the frame number. The same frames are expected
 * for both wire delays.
 */
#include "desktop/ExploreNetwork.h"

#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A wire whose replies come from a thread of their own, late, through the main-thread queue, as
// libcurl's do.
class LateWire : public engine::HttpClient {
public:
    explicit LateWire(std::chrono::milliseconds delay) : delay_(delay) {}
    // The order matters: the flag turns queued answers into no-ops, the joins ensure that no
    // thread can post any more, and only then does clearing the queue remove everything.
    ~LateWire() override {
        *alive_ = false;
        for (std::thread& thread : threads_) {
            thread.join();
        }
        engine::MainThreadQueue::getInstance().clear();
    }

    RequestId send(engine::HttpRequest request, Callback callback) override {
        // The thread takes copies and shares the flag, so it never reads the wire's own members.
        threads_.emplace_back([delay = delay_, alive = alive_, tag = request.tag, callback] {
            std::this_thread::sleep_for(delay);
            engine::MainThreadQueue::getInstance().post([alive, tag, callback] {
                if (*alive) {
                    engine::HttpResponse response;
                    response.tag = tag;
                    response.succeeded = true;
                    callback(response);
                }
            });
        });
        return ++sent_;
    }
    // Cancelling does nothing here and the answer still comes, so dropping it is left to
    // ExploreNetwork.
    void cancel(RequestId) override {}
    void cancelAll() override {}

private:
    std::chrono::milliseconds delay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::thread> threads_;
    RequestId sent_ = 0;
};

engine::HttpRequest request(const std::string& tag) {
    engine::HttpRequest sent;
    sent.tag = tag;
    return sent;
}

} // namespace

// However long the wire takes, a reply reaches the game the set number of running frames after its
// request: frames in the background do not count, and a cancelled request never answers.
TEST(ExploreNetwork, RepliesComeTheSetFramesAfterTheirRequestsHoweverLateTheWire) {
    engine::MainThreadQueue::getInstance().clear();
    for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(40)}) {
        ExploreNetwork network(std::make_unique<LateWire>(delay));
        std::vector<std::pair<std::string, int>> arrived;
        int frame = 0;
        const auto record = [&arrived, &frame](const engine::HttpResponse& response) {
            arrived.emplace_back(response.tag, frame);
        };
        network.setReplyFrames(3);
        network.send(request("time"), record);
        const engine::HttpClient::RequestId dropped = network.send(request("dropped"), record);
        // The count in force at the send applies: "time" keeps its 3.
        network.setReplyFrames(1);
        network.send(request("report"), record);
        network.cancel(dropped);
        for (frame = 1; frame <= 6; ++frame) {
            if (frame == 2) {
                // Were these two counted, "time" would arrive at frame 2 instead of 3.
                network.beforeFrame(false);
                network.beforeFrame(false);
            }
            network.beforeFrame(true);
        }
        const std::vector<std::pair<std::string, int>> expected{{"report", 1}, {"time", 3}};
        EXPECT_EQ(arrived, expected) << delay.count() << " ms on the wire";
    }
}
