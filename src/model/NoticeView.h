#pragma once

#include "model/GameConstant.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
}

// What the game manager asks of the notice banners on screen. The view reports the end of each
// banner's hold, so the manager can start the next one while this one leaves.
class NoticeView {
public:
    using HoldEnded = std::function<void()>;
    using Factory = std::function<std::unique_ptr<NoticeView>(HoldEnded holdEnded)>;

    virtual ~NoticeView() = default;

    // Moves the banners onto the node, keeping them running; null only detaches them.
    virtual void setParentNode(engine::Node* node) = 0;
    // NEW_FOOD shows food `value`, ACHIEVEMENT achievement `value`; other types a bare banner.
    virtual void showBanner(GameConstant::NoticeType type, int value) = 0;
};
