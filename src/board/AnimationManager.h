#pragma once

#include "engine/core/Vec2.h"

namespace engine {
class Node;
}

// The slide-in and slide-out motions of every popup page. Both only start actions on the node and
// return at once; a caller that must act when the motion ends schedules its own step.
//
// A duration of exactly STANDARD_SPEED moves at a standard speed instead: 900 units a second
// arriving, 1800 leaving, so long and short slides feel alike.
class AnimationManager {
public:
    static constexpr float STANDARD_SPEED = -1.0f;
    static constexpr float EASE_OUT_SPEED = 900.0f;
    static constexpr float EASE_IN_SPEED = 1800.0f;
    static constexpr float EASE_IN_RATE = 3.0f;

    // Hidden at the start point for the delay, then shown and gliding to the end with an exponential
    // ease-out.
    static void moveWithEaseOut(engine::Node* node, engine::Vec2 start, engine::Vec2 end, float delay, float duration);
    // After the delay, accelerates from wherever the node is to the end, then hides it (it stays in its
    // parent). The start point only serves the speed rule.
    static void moveWithEaseIn(engine::Node* node, engine::Vec2 start, engine::Vec2 end, float delay, float duration);

    // The duration the helpers use for a move from start to end at the given standard speed.
    static float durationFor(engine::Vec2 start, engine::Vec2 end, float duration, float speed);
};
