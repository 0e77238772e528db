#pragma once

#include "model/GameConstant.h"

#include <functional>

namespace engine {
class Node;
}

// The layer of slide-in notice banners that floats above the current scene. Each banner slides down
// from above the top edge, holds, then slides back up; the hold's end is reported so that the next
// banner can start while this one leaves.
class NoticeLayer {
public:
    using HoldEnded = std::function<void()>;

    explicit NoticeLayer(HoldEnded holdEnded);
    ~NoticeLayer();

    // Moves the layer onto the node (z order 3100), keeping running banners; null detaches it.
    void setParentNode(engine::Node* node);
    void showBanner(GameConstant::NoticeType type, int value);

private:
    HoldEnded holdEnded_;
};
