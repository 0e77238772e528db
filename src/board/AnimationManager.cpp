/*
 * Starts the arriving and leaving slides as action sequences on a node, ignoring a null one. Both
 * take their time from durationFor, which either passes the given duration through or derives it
 * from the distance.
 */
#include "board/AnimationManager.h"

#include "engine/core/Actions.h"
#include "engine/core/Node.h"

#include <cmath>

float AnimationManager::durationFor(engine::Vec2 start, engine::Vec2 end, float duration, float speed) {
    // Exact comparison is fine because -1 has no rounding as a float. A 450 unit slide then takes
    // 0.5 seconds arriving and 0.25 leaving.
    if (duration != STANDARD_SPEED) {
        return duration;
    }
    return std::hypot(end.x - start.x, end.y - start.y) / speed;
}

void AnimationManager::moveWithEaseOut(engine::Node* node, engine::Vec2 start, engine::Vec2 end, float delay,
                                       float duration) {
    if (node == nullptr) {
        return;
    }
    // The node is hidden before it jumps to the start, so the jump is not seen.
    node->runAction(engine::sequence({
        engine::hide(),
        engine::moveTo(0, start),
        engine::delay(delay),
        engine::show(),
        engine::easeExponentialOut(engine::moveTo(durationFor(start, end, duration, EASE_OUT_SPEED), end)),
    }));
}

void AnimationManager::moveWithEaseIn(engine::Node* node, engine::Vec2 start, engine::Vec2 end, float delay,
                                      float duration) {
    if (node == nullptr) {
        return;
    }
    // Hiding comes last, or the slide itself would be invisible.
    node->runAction(engine::sequence({
        engine::delay(delay),
        engine::easeIn(engine::moveTo(durationFor(start, end, duration, EASE_IN_SPEED), end), EASE_IN_RATE),
        engine::hide(),
    }));
}
