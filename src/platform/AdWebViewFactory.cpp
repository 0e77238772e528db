#include "platform/AdWebViewFactory.h"

#include "engine/core/WebView.h"

engine::WebView* createAdWebView(int id, const engine::Size& size, const engine::Vec2& position) {
    engine::WebView* view = engine::WebView::create();
    view->setVisible(false);
    view->setTag(id);
    view->setContentSize(size);
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(position);
    view->setBackgroundTransparent();
    return view;
}
