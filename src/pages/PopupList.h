#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace engine {
class Layout;
class ScrollView;
} // namespace engine

// The scrolling list of the game select and shop pages: a bouncing list view with the pages' scroll
// bar and a column of rows, each a panel of the row size centred across the view. It scrolls only
// when the rows are taller than the view; otherwise the view is raised so that they start at its top.
struct PopupList {
    static constexpr float SCROLL_BAR_WIDTH = 12.0f;

    engine::ScrollView* view = nullptr;
    // One per row, top to bottom; lay each row's content out inside its panel.
    std::vector<engine::Layout*> panels;

    // `lowerLeft` is the view's corner before any raise.
    static PopupList create(engine::Size viewSize, engine::Size rowSize, int rows, engine::Vec2 lowerLeft);
};
