#pragma once

#include "model/GameConstant.h"

#include "engine/core/Touch.h"

#include <optional>

// The desktop's arrow keys as swipes on the board: the key's direction, or none for any other key.
inline std::optional<GameConstant::MoveDirection> swipeForArrowKey(engine::KeyCode key) {
    switch (key) {
    case engine::KeyCode::ArrowUp:
        return GameConstant::UP;
    case engine::KeyCode::ArrowDown:
        return GameConstant::DOWN;
    case engine::KeyCode::ArrowLeft:
        return GameConstant::LEFT;
    case engine::KeyCode::ArrowRight:
        return GameConstant::RIGHT;
    default:
        return std::nullopt;
    }
}
