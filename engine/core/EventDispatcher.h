#pragma once

#include "engine/core/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

// A one-by-one touch handler. onTouchBegan claims a touch by returning true; moved, ended and
// cancelled then reach only the handlers that claimed it. A swallowing claim hides the touch from
// every handler below.
struct TouchListener {
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    bool swallowTouches = false;
    bool enabled = true;
};

// Every keyboard handler of a running node gets every key; none swallows.
struct KeyboardListener {
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
};

// Routes touches and keys to the handlers of the running scene's nodes. A handler's priority is its
// node's draw order, the node drawn last asking first; the scene root's own handlers ask last. A
// handler is paused while its node is not running and removed when the node is cleaned up.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The returned pointer stays valid until the listener is removed; use it to remove or disable it.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener, Node* node);
    KeyboardListener* addKeyboardListener(std::unique_ptr<KeyboardListener> listener, Node* node);
    void removeTouchListener(const TouchListener* listener);
    void removeKeyboardListener(const KeyboardListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();

    // While disabled (a scene fade), input is dropped; disabling cancels the touches in progress.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Input entry points, in design units. A backend converts window pixels with GLView first.
    void touchDown(int id, Vec2 location);
    void touchMove(int id, Vec2 location);
    void touchUp(int id, Vec2 location);
    void touchCancel(int id);
    void cancelAllTouches();
    void keyDown(KeyCode code);
    void keyUp(KeyCode code);

    size_t activeTouchCount() const { return activeTouches_.size(); }
    size_t touchListenerCount() const;

private:
    struct TouchEntry;
    struct KeyEntry;
    struct ActiveTouch {
        Touch touch;
        std::vector<const TouchEntry*> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };

    ActiveTouch* findActive(int id);
    void deliver(ActiveTouch& active, Phase phase);
    void finishTouch(int id);
    std::vector<TouchEntry*> touchEntriesByPriority();
    void compact();

    std::vector<std::unique_ptr<TouchEntry>> touchEntries_;
    std::vector<std::unique_ptr<KeyEntry>> keyEntries_;
    std::vector<ActiveTouch> activeTouches_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

} // namespace engine
