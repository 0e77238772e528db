/*
 * Creates hidden ad web views and switches them on and off, either by attaching and detaching them
 * or by visibility alone.
 */
#include "platform/AdWebViewFactory.h"

#include "platform/AdsManager.h"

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

void showAdWebView(engine::WebView& view, bool& wanted, engine::Node* parent, bool user) {
    // This path does not look at wanted, so a caller restoring a view has to test the flag itself.
    if (!user) {
        view.setVisible(true);
        return;
    }
    wanted = true;
    // A node has one parent at a time, so the view leaves the old one first; the caller's own
    // reference must keep it alive meanwhile.
    if (view.getParent() != nullptr) {
        view.removeFromParent();
    }
    if (parent != nullptr) {
        view.setVisible(true);
        parent->addChild(&view, AdsManager::WEB_VIEW_Z);
    }
}

void hideAdWebView(engine::WebView& view, bool& wanted, bool user) {
    if (!user) {
        view.setVisible(false);
        return;
    }
    wanted = false;
    if (view.getParent() != nullptr) {
        view.setVisible(false);
        view.removeFromParent();
    }
}
