#include "engine/core/WebView.h"

namespace engine {

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

void WebView::loadURL(const std::string& url) {
    loads_.push_back(url);
}

void WebView::reload() {
    ++reloads_;
}

void WebView::evaluateJS(const std::string& script) {
    scripts_.push_back(script);
}

bool WebView::navigate(const std::string& url) {
    RefPtr<WebView> keepAlive(this);
    const bool allowed = !shouldStart_ || shouldStart_(this, url);
    if (allowed) {
        loads_.push_back(url);
    }
    return allowed;
}

void WebView::finishLoading(const std::string& url) {
    if (didFinish_) {
        RefPtr<WebView> keepAlive(this);
        didFinish_(this, url);
    }
}

void WebView::failLoading(const std::string& url) {
    if (didFail_) {
        RefPtr<WebView> keepAlive(this);
        didFail_(this, url);
    }
}

std::string WebView::describe() const {
    return "WebView[" + (loads_.empty() ? std::string() : loads_.back()) + "] " + Node::describe();
}

} // namespace engine
