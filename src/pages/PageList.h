#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {
class Layout;
class ScrollView;
} // namespace engine

// The popups' scrolling list: bouncing, with the game's amber scroll bar. It scrolls only when its
// content is taller than the view; a shorter content is raised so that its rows start at the top.
// The returned list holds one column (a vertical box the content's size) that rows are added to.
struct PageList {
    engine::ScrollView* view = nullptr;
    engine::Layout* column = nullptr;

    // lowerLeft is the view's corner in its parent.
    static PageList create(engine::Size viewSize, engine::Vec2 lowerLeft, float contentHeight);
};
