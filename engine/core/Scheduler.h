#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-node updates and keyed timers. Each tick runs the updates by priority (lower first), then in
// registration order, then the timers in registration order. Anything registered during tick N, or
// between ticks N and N+1, first runs in tick N+1. Nodes that are not running are skipped.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(const Node* target);
    // Replaces an earlier timer of the same key and target. Interval 0 means every tick; repeat counts
    // the calls after the first; delay postpones the first call. A null target is always running. An
    // empty callback is refused (logged), leaving any earlier timer of the key in place.
    void schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                  float delay);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAll(const Node* target);
    void clear();

    // Opens a tick; call it before the tick's actions step, so what they register waits for the next.
    void beginTick();
    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;
    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    uint64_t tick_ = 0;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    bool updatesNeedSort_ = false;
};

} // namespace engine
