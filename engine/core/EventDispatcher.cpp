/*
 * Stores touch and key listeners with the node each belongs to and calls them as input arrives. A
 * touch down ranks the listeners by draw order and records those that claim it in activeTouches_;
 * moves, ups and cancels then go through deliver to those claimers. Removal marks an entry dead,
 * and compact erases it once dispatching_ is back to 0, so handlers may add or remove listeners
 * while they run. Entries keep a raw node pointer that is read on dispatch, so a node's listeners
 * must be removed before the node is destroyed.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

struct EventDispatcher::TouchEntry {
    std::unique_ptr<TouchListener> listener;
    Node* node = nullptr;
    // Rises with each added listener and breaks ties between listeners on the same node.
    uint64_t order = 0;
    // Set on removal. The entry may stay in its vector until compact runs, so loops over entries
    // have to test this first.
    bool dead = false;
};

struct EventDispatcher::KeyEntry {
    std::unique_ptr<KeyboardListener> listener;
    Node* node = nullptr;
    bool dead = false;
};

namespace {

// Draw-order index of every node of the running scene; the root itself gets the lowest priority.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, long>& order, long& next) {
    const auto& children = node->getChildren();
    size_t index = 0;
    // Children with a negative z are numbered before their parent, the rest after it. The split
    // relies on getChildren being in ascending z order, as the loop stops at the first child that
    // is not negative.
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        numberInDrawOrder(children[index], order, next);
    }
    // A node without a parent gets -1 and uses up no number. A root with children A (z -1) and B
    // (z 0) gives A = 0, root = -1, B = 1.
    order[node] = node->getParent() == nullptr ? -1 : next++;
    for (; index < children.size(); ++index) {
        numberInDrawOrder(children[index], order, next);
    }
}

} // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        return nullptr;
    }
    auto entry = std::make_unique<TouchEntry>();
    entry->listener = std::move(listener);
    entry->node = node;
    entry->order = nextOrder_++;
    touchEntries_.push_back(std::move(entry));
    // The entry and its listener live on the heap, so this pointer survives growth of the vector.
    return touchEntries_.back()->listener.get();
}

KeyboardListener* EventDispatcher::addKeyboardListener(std::unique_ptr<KeyboardListener> listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        return nullptr;
    }
    auto entry = std::make_unique<KeyEntry>();
    entry->listener = std::move(listener);
    entry->node = node;
    keyEntries_.push_back(std::move(entry));
    return keyEntries_.back()->listener.get();
}

void EventDispatcher::removeTouchListener(const TouchListener* listener) {
    for (auto& entry : touchEntries_) {
        if (entry->listener.get() == listener) {
            // Marking instead of erasing keeps the std::function alive when a listener removes
            // itself from inside its own handler.
            entry->dead = true;
        }
    }
    compact();
}

void EventDispatcher::removeKeyboardListener(const KeyboardListener* listener) {
    for (auto& entry : keyEntries_) {
        if (entry->listener.get() == listener) {
            entry->dead = true;
        }
    }
    compact();
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    for (auto& entry : touchEntries_) {
        if (entry->node == node) {
            entry->dead = true;
        }
    }
    for (auto& entry : keyEntries_) {
        if (entry->node == node) {
            entry->dead = true;
        }
    }
    compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& entry : touchEntries_) {
        entry->dead = true;
    }
    for (auto& entry : keyEntries_) {
        entry->dead = true;
    }
    // Drops the touches in progress without calling onTouchCancelled. A deliver that is under way
    // goes on with its own copies and skips the dead entries.
    activeTouches_.clear();
    compact();
}

size_t EventDispatcher::touchListenerCount() const {
    return static_cast<size_t>(
        std::count_if(touchEntries_.begin(), touchEntries_.end(), [](const auto& entry) { return !entry->dead; }));
}

void EventDispatcher::setEnabled(bool enabled) {
    // Cancels only on the change from enabled to disabled; a repeated call finds nothing to do.
    if (!enabled && enabled_) {
        cancelAllTouches();
    }
    enabled_ = enabled;
}

// The raw pointers returned hold only until entries are erased, so the caller raises dispatching_
// before asking for them.
std::vector<EventDispatcher::TouchEntry*> EventDispatcher::touchEntriesByPriority() {
    std::vector<TouchEntry*> entries;
    const Scene* scene = Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return entries;
    }
    std::unordered_map<const Node*, long> drawOrder;
    long next = 0;
    numberInDrawOrder(scene, drawOrder, next);
    std::vector<std::pair<long, TouchEntry*>> ranked;
    for (auto& entry : touchEntries_) {
        if (entry->dead || !entry->node->isRunning()) {
            continue;
        }
        // A running node outside the running scene's tree has no rank, and its listeners are left
        // out.
        const auto found = drawOrder.find(entry->node);
        if (found != drawOrder.end()) {
            ranked.emplace_back(found->second, entry.get());
        }
    }
    // Drawn last asks first; on one node, the listener added last asks first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // Ranks 2, 5 and 5 with orders 1, 0 and 3 come out as 5 (order 3), 5 (order 0), 2.
        return a.first != b.first ? a.first > b.first : a.second->order > b.second->order;
    });
    for (const auto& rankedEntry : ranked) {
        entries.push_back(rankedEntry.second);
    }
    return entries;
}

// The pointer is into activeTouches_, so adding or erasing a touch invalidates it. Don't keep it
// across a handler call.
EventDispatcher::ActiveTouch* EventDispatcher::findActive(int id) {
    for (ActiveTouch& active : activeTouches_) {
        if (active.touch.id == id) {
            return &active;
        }
    }
    return nullptr;
}

void EventDispatcher::touchDown(int id, Vec2 location) {
    if (!enabled_) {
        return;
    }
    if (findActive(id) != nullptr) {
        // A down for a finger we think is still down: the up was lost, so end it first.
        touchCancel(id);
    }
    ActiveTouch active;
    active.touch.id = id;
    active.touch.location = location;
    active.touch.startLocation = location;
    active.touch.previousLocation = location;
    ++dispatching_;
    // The list is built once, so a listener added by a handler during this loop is not asked about
    // this touch.
    for (TouchEntry* entry : touchEntriesByPriority()) {
        // The dead test is repeated here because an earlier handler in this loop may have removed
        // the entry.
        if (entry->dead || !entry->listener->enabled || !entry->listener->onTouchBegan) {
            continue;
        }
        if (entry->listener->onTouchBegan(active.touch)) {
            active.claimers.push_back(entry);
            // Swallowing counts only with a claim: a swallowing listener that returned false lets
            // the search go on.
            if (entry->listener->swallowTouches) {
                break;
            }
        }
    }
    --dispatching_;
    // A touch nobody claimed is not stored, so its later move and up find no active touch and
    // return early.
    if (!active.claimers.empty()) {
        activeTouches_.push_back(std::move(active));
    }
    compact();
}

void EventDispatcher::deliver(ActiveTouch& active, Phase phase) {
    // Both are copied because a handler may start or end touches, which can move or destroy the
    // element that active refers to.
    const Touch touch = active.touch;
    const std::vector<const TouchEntry*> claimers = active.claimers;
    ++dispatching_;
    for (const TouchEntry* entry : claimers) {
        // The listener's enabled flag is not consulted: one disabled after its claim still gets
        // the rest of that touch.
        if (entry->dead || !entry->node->isRunning()) {
            continue;
        }
        const TouchListener& listener = *entry->listener;
        const auto& handler = phase == Phase::Moved   ? listener.onTouchMoved
                              : phase == Phase::Ended ? listener.onTouchEnded
                                                      : listener.onTouchCancelled;
        if (handler) {
            handler(touch);
        }
    }
    --dispatching_;
}

void EventDispatcher::touchMove(int id, Vec2 location) {
    ActiveTouch* active = findActive(id);
    if (!enabled_ || active == nullptr) {
        return;
    }
    // Must come before the new location is stored. Going from x = 10 to x = 14, handlers see
    // previous 10 and current 14.
    active->touch.previousLocation = active->touch.location;
    active->touch.location = location;
    deliver(*active, Phase::Moved);
    compact();
}

void EventDispatcher::touchUp(int id, Vec2 location) {
    ActiveTouch* active = findActive(id);
    if (!enabled_ || active == nullptr) {
        return;
    }
    active->touch.previousLocation = active->touch.location;
    active->touch.location = location;
    deliver(*active, Phase::Ended);
    // Looks the touch up again by id, since the handlers may have made the active pointer stale.
    finishTouch(id);
}

void EventDispatcher::touchCancel(int id) {
    ActiveTouch* active = findActive(id);
    if (active == nullptr) {
        return;
    }
    deliver(*active, Phase::Cancelled);
    finishTouch(id);
}

void EventDispatcher::cancelAllTouches() {
    while (!activeTouches_.empty()) {
        // Takes the front afresh on each pass, because touchCancel erases that touch and its
        // handlers may change the vector.
        touchCancel(activeTouches_.front().touch.id);
    }
}

void EventDispatcher::finishTouch(int id) {
    activeTouches_.erase(std::remove_if(activeTouches_.begin(), activeTouches_.end(),
                                        [id](const ActiveTouch& active) { return active.touch.id == id; }),
                         activeTouches_.end());
    compact();
}

void EventDispatcher::keyDown(KeyCode code) {
    if (!enabled_) {
        return;
    }
    ++dispatching_;
    // Walks by index and rereads the size, because a handler may add a listener and reallocate the
    // vector. A listener added this way gets the current key too.
    for (size_t i = 0; i < keyEntries_.size(); ++i) {
        KeyEntry& entry = *keyEntries_[i];
        if (!entry.dead && entry.listener->enabled && entry.node->isRunning() && entry.listener->onKeyPressed) {
            // Runs a copy, so a handler may replace its own onKeyPressed while it is executing.
            const auto handler = entry.listener->onKeyPressed;
            handler(code);
        }
    }
    --dispatching_;
    compact();
}

void EventDispatcher::keyUp(KeyCode code) {
    if (!enabled_) {
        return;
    }
    ++dispatching_;
    for (size_t i = 0; i < keyEntries_.size(); ++i) {
        KeyEntry& entry = *keyEntries_[i];
        // A release is delivered whether or not this listener saw the press.
        if (!entry.dead && entry.listener->enabled && entry.node->isRunning() && entry.listener->onKeyReleased) {
            const auto handler = entry.listener->onKeyReleased;
            handler(code);
        }
    }
    --dispatching_;
    compact();
}

void EventDispatcher::compact() {
    // A counter, not a flag, since handlers can cause nested dispatches; only the outermost one
    // lets entries go.
    if (dispatching_ > 0) {
        return;
    }
    // Claimers are pruned before the entries are destroyed; the other way round, this predicate
    // would read freed memory. A touch left without claimers stays active until its up or cancel.
    for (ActiveTouch& active : activeTouches_) {
        active.claimers.erase(std::remove_if(active.claimers.begin(), active.claimers.end(),
                                             [](const TouchEntry* entry) { return entry->dead; }),
                              active.claimers.end());
    }
    touchEntries_.erase(
        std::remove_if(touchEntries_.begin(), touchEntries_.end(), [](const auto& entry) { return entry->dead; }),
        touchEntries_.end());
    keyEntries_.erase(
        std::remove_if(keyEntries_.begin(), keyEntries_.end(), [](const auto& entry) { return entry->dead; }),
        keyEntries_.end());
}

} // namespace engine
