/*
 * Steps the registered actions in the order they were added. Ending an action only marks its entry
 * dead, and compact erases dead entries when no update is running, because a step may add or
 * remove actions while the list is being walked. A live entry is counted in its node's
 * runningActions_, raised in add and lowered in finish.
 */
#include "engine/core/ActionManager.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Entry {
    uint64_t id = 0;
    Node* target = nullptr;
    int tag = Node::INVALID_TAG;
    std::unique_ptr<ActionInstance> instance;
    uint64_t firstTick = 0;
    bool started = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

uint64_t ActionManager::add(const Action& action, Node* target, int tag) {
    auto instance = action.instantiate();
    if (target == nullptr || instance == nullptr) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->target = target;
    entry->tag = tag;
    entry->instance = std::move(instance);
    // Added during tick 5, an entry gets 6, so the loop of tick 5 may reach it but skips it.
    entry->firstTick = tick_ + 1;
    ++target->runningActions_;
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
}

void ActionManager::finish(Entry& entry) {
    // An action can be removed during its own step and then also report done; the check keeps the
    // node's count from dropping twice.
    if (!entry.dead) {
        entry.dead = true;
        --entry.target->runningActions_;
    }
}

void ActionManager::update(double dt) {
    ++tick_;
    updating_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // This refers to the heap object, not the vector's slot, so it stays valid when a step
        // adds actions and entries_ reallocates.
        Entry& entry = *entries_[i];
        // dead comes first so that the target of a removed action is not touched.
        if (entry.dead || entry.firstTick > tick_ || !entry.target->isRunning()) {
            continue;
        }
        // The action may remove its node; keep it until the step is over.
        RefPtr<Node> keepAlive(entry.target);
        if (!entry.started) {
            entry.started = true;
            entry.instance->start(*entry.target);
        }
        entry.instance->step(dt);
        if (entry.instance->isDone()) {
            finish(entry);
        }
    }
    updating_ = false;
    compact();
}

// Ids start at 1, so the 0 that add returns on failure matches nothing.
void ActionManager::remove(uint64_t id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            finish(*entry);
        }
    }
}

void ActionManager::removeByTag(const Node* target, int tag) {
    for (auto& entry : entries_) {
        if (entry->target == target && entry->tag == tag) {
            finish(*entry);
        }
    }
}

void ActionManager::removeAll(const Node* target) {
    for (auto& entry : entries_) {
        if (entry->target == target) {
            finish(*entry);
        }
    }
}

void ActionManager::clear() {
    for (auto& entry : entries_) {
        finish(*entry);
    }
    if (!updating_) {
        compact();
    }
}

size_t ActionManager::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->dead; }));
}

void ActionManager::compact() {
    if (updating_) {
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->dead; }),
                   entries_.end());
}

} // namespace engine
