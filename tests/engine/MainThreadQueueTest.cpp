/*
 * Checks that tasks posted from another thread wait for the next drain and run in posting order,
 * and that a task posted during a drain waits for the one after.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(MainThreadQueue, TasksFromOtherThreadsRunOnTheNextDrainInOrder) {
    auto& queue = engine::MainThreadQueue::getInstance();
    queue.clear();
    std::vector<int> ran;
    std::thread worker([&] {
        EXPECT_FALSE(queue.isMainThread());
        for (int i = 0; i < 100; ++i) {
            queue.post([&ran, i] { ran.push_back(i); });
        }
    });
    // After the join and before the drain nothing has run, so the vector is touched by this thread
    // alone and needs no lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    queue.runPending();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
    }
}

TEST(MainThreadQueue, ATaskPostedWhileDrainingWaitsForTheNextDrain) {
    auto& queue = engine::MainThreadQueue::getInstance();
    queue.clear();
    int runs = 0;
    std::function<void()> repost = [&] {
        ++runs;
        queue.post(repost);
    };
    queue.post(repost);
    queue.runPending();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pendingCount(), 1u);
    // The task still waiting refers to this test's locals, so it must not outlive them in the
    // shared queue.
    queue.clear();
}
