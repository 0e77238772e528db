/*
 * Runs node updates and timers for one tick from two vectors of heap-allocated entries. Removal
 * only sets a dead flag; the flagged entries are erased at the end of update, or by clear when no
 * update is running, so indices and references hold while callbacks change the lists. beginTick
 * advances the counter that firstTick is compared with, so it has to come before update for new
 * entries to become due.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::UpdateEntry {
    Node* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    uint64_t firstTick = 0;
    bool dead = false;
};

struct Scheduler::Timer {
    Callback callback;
    Node* target = nullptr;
    std::string key;
    float interval = 0;
    unsigned repeat = 0;
    float delay = 0;
    double elapsed = 0;
    unsigned calls = 0;
    bool delayed = false;
    uint64_t firstTick = 0;
    bool dead = false;
};

namespace {

bool isRunning(const Node* target) {
    return target == nullptr || target->isRunning();
}

} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority) {
    for (auto& entry : updates_) {
        // A live entry keeps its place and only changes priority. A dead one is passed over, so a
        // node removed and added again in the same tick gets a new entry that waits for the next
        // tick.
        if (!entry->dead && entry->target == target) {
            if (entry->priority != priority) {
                entry->priority = priority;
                updatesNeedSort_ = true;
            }
            return;
        }
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->firstTick = tick_ + 1;
    updates_.push_back(std::move(entry));
    updatesNeedSort_ = true;
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto& entry : updates_) {
        if (entry->target == target) {
            entry->dead = true;
        }
    }
}

void Scheduler::schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                         float delay) {
    if (!callback) {
        Log::warn("engine", "ignoring the timer \"%s\": it has no callback", key.c_str());
        return;
    }
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    // Without a delay the first call waits for one interval, not zero time.
    timer->delayed = timer->delay > 0;
    timer->firstTick = tick_ + 1;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) {
            timer->dead = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& timer) {
        return !timer->dead && timer->target == target && timer->key == key;
    });
}

void Scheduler::unscheduleAll(const Node* target) {
    unscheduleUpdate(target);
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->dead = true;
        }
    }
}

void Scheduler::clear() {
    for (auto& entry : updates_) {
        entry->dead = true;
    }
    for (auto& timer : timers_) {
        timer->dead = true;
    }
    // During update the loops still index these vectors, so the flags are enough there and update
    // compacts when it finishes.
    if (!updating_) {
        compact();
    }
}

void Scheduler::beginTick() {
    ++tick_;
}

void Scheduler::update(float dt) {
    updating_ = true;
    if (updatesNeedSort_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updatesNeedSort_ = false;
    }
    // Indices, not iterators: callbacks may schedule more (appended, and skipped until the next tick).
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.dead || entry.firstTick > tick_ || !isRunning(entry.target)) {
            continue;
        }
        // The update may remove the node from its parent; this reference keeps it from being
        // deleted inside its own method.
        RefPtr<Node> keepAlive(entry.target);
        entry.target->update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = *timers_[i];
        if (timer.dead || timer.firstTick > tick_ || !isRunning(timer.target)) {
            continue;
        }
        // Reached only while the target runs, so time spent paused does not count towards the next
        // call.
        timer.elapsed += dt;
        const float due = timer.delayed ? timer.delay : timer.interval;
        if (timer.elapsed < due) {
            continue;
        }
        const float passed = static_cast<float>(timer.elapsed);
        // The excess carries over: with interval 0.5 and 0.7 elapsed, 0.2 is kept. It is capped at
        // one interval, so after a 2 s tick the timer fires once now and once on the next tick,
        // not in a long burst.
        timer.elapsed = timer.interval > 0 ? std::min<double>(timer.elapsed - due, timer.interval) : 0;
        timer.delayed = false;
        // calls is the number made before this one, so repeat 2 ends on the third call and repeat
        // 0 on the first.
        const bool last = timer.repeat != Node::REPEAT_FOREVER && timer.calls >= timer.repeat;
        ++timer.calls;
        if (last) {
            // Flagged before the call, so the callback may schedule the same key again as a
            // separate entry.
            timer.dead = true;
        }
        // The callback may unschedule or replace this very timer; keep it callable until it returns.
        const Callback callback = timer.callback;
        RefPtr<Node> keepAlive(timer.target);
        callback(passed);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& entry) { return entry->dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& timer) { return timer->dead; }),
                  timers_.end());
}

} // namespace engine
