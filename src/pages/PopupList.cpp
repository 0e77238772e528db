/*
 * Builds a scroll view holding one column of equally sized rows and returns it together with the
 * panel of each row. The caller still has to add the view to its page, and it fills the panels
 * with content itself.
 */
#include "pages/PopupList.h"

#include "pages/PageStyle.h"

#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"

PopupList PopupList::create(engine::Size viewSize, engine::Size rowSize, int rows, engine::Vec2 lowerLeft) {
    PopupList list;
    const float contentHeight = rowSize.height * static_cast<float>(rows);
    list.view = engine::ScrollView::create();
    list.view->setContentSize(viewSize);
    list.view->setInnerContainerSize({viewSize.width, contentHeight});
    list.view->setBounceEnabled(true);
    list.view->setScrollBarWidth(SCROLL_BAR_WIDTH);
    list.view->setScrollBarPositionFromCorner({10, 12});
    list.view->setScrollBarColor(PageStyle::kScrollBarColor);
    list.view->setScrollBarOpacity(255);
    const bool scrolls = contentHeight > viewSize.height;
    list.view->setDirection(scrolls ? engine::ScrollView::Direction::Vertical : engine::ScrollView::Direction::None);
    // Rows exactly as tall as the view do not scroll. A shorter column is lifted by the spare
    // height: with a view 300 high and two rows of 100, the view moves up 100, so the first row
    // starts where a full list would.
    list.view->setPosition(scrolls ? lowerLeft : lowerLeft + engine::Vec2{0, viewSize.height - contentHeight});

    engine::VBox* column = engine::VBox::create({viewSize.width, contentHeight});
    for (int i = 0; i < rows; ++i) {
        engine::HBox* row = engine::HBox::create(rowSize);
        row->setLayoutGravity(engine::Widget::LinearGravity::CenterHorizontal);
        engine::Layout* panel = engine::Layout::create();
        panel->setContentSize(rowSize);
        row->addChild(panel);
        column->addChild(row);
        list.panels.push_back(panel);
    }
    list.view->addChild(column);
    return list;
}
