#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

#include <memory>

namespace engine {

// A node that handles the phases of its touches itself. forwardTouchesTo makes the one-by-one
// listener that hands each phase to it.
class TouchTarget {
public:
    virtual ~TouchTarget() = default;

protected:
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& touch) = 0;
    virtual void onTouchEnded(const Touch& touch) = 0;
    virtual void onTouchCancelled(const Touch& touch) = 0;

    // The target must outlive the listener: the node's clean-up removes it.
    static std::unique_ptr<TouchListener> forwardTouchesTo(TouchTarget& target, bool swallowTouches) {
        auto listener = std::make_unique<TouchListener>();
        listener->swallowTouches = swallowTouches;
        listener->onTouchBegan = [&target](const Touch& touch) {
            return target.onTouchBegan(touch);
        };
        listener->onTouchMoved = [&target](const Touch& touch) {
            target.onTouchMoved(touch);
        };
        listener->onTouchEnded = [&target](const Touch& touch) {
            target.onTouchEnded(touch);
        };
        listener->onTouchCancelled = [&target](const Touch& touch) {
            target.onTouchCancelled(touch);
        };
        return listener;
    }
};

} // namespace engine
