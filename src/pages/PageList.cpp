/*
 * Builds a popup's scrolling list in one call: a styled scroll view with a single column inside it
 * for the rows. The content height must be known beforehand, as it sets the inner size, the column
 * and whether the list scrolls. The caller still has to add the view to a parent.
 */
#include "pages/PageList.h"

#include "pages/PageStyle.h"

#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"

using PageStyle::kScrollBarColor;

namespace {

constexpr float kScrollBarWidth = 12;
const engine::Vec2 kScrollBarCorner{10, 12};

} // namespace

PageList PageList::create(engine::Size viewSize, engine::Vec2 lowerLeft, float contentHeight) {
    PageList list;
    list.view = engine::ScrollView::create();
    list.view->setContentSize(viewSize);
    list.view->setBounceEnabled(true);
    list.view->setScrollBarWidth(kScrollBarWidth);
    list.view->setScrollBarPositionFromCorner(kScrollBarCorner);
    list.view->setScrollBarColor(kScrollBarColor);
    list.view->setScrollBarOpacity(255);
    list.view->setInnerContainerSize({viewSize.width, contentHeight});
    list.view->addEventListener([](engine::Ref*, engine::ScrollView::EventType) {});
    if (contentHeight > viewSize.height) {
        list.view->setDirection(engine::ScrollView::Direction::Vertical);
        list.view->setPosition(lowerLeft);
    } else {
        list.view->setDirection(engine::ScrollView::Direction::None);
        // Content 300 high in a view 500 high is raised by 200, so its top meets the view's
        // intended top edge.
        list.view->setPosition(lowerLeft.x, lowerLeft.y + (viewSize.height - contentHeight));
    }
    list.column = engine::VBox::create({viewSize.width, contentHeight});
    list.view->addChild(list.column);
    return list;
}
