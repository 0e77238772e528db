/*
 * Shows an ad page in a web view and reads the page's navigations as messages for AdsManager.
 * shouldStartLoading() receives an address before it loads, and its result tells the view whether
 * to follow it.
 */
#include "platform/AdsClick.h"

#include "platform/AdWebViewFactory.h"
#include "platform/AdsManager.h"

#include "engine/core/WebView.h"

namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

AdsClick::AdsClick(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position)
    : id_(id), webView_(createAdWebView(id, size, position)), url_(url) {
    // The listener is set before the first load so that it is in place for the navigations that
    // follow.
    webView_->setOnShouldStartLoading(
        [this](engine::WebView*, const std::string& address) { return shouldStartLoading(address); });
    webView_->loadURL(url_);
}

AdsClick::~AdsClick() {
    // The web view is reference counted and can outlive this object, so the listener that captured
    // this is cleared first.
    webView_->setOnShouldStartLoading(nullptr);
    if (webView_->getParent() != nullptr) {
        webView_->removeFromParent();
    }
}

void AdsClick::show(engine::Node* parent, bool user) {
    showAdWebView(*webView_, wantedVisible_, parent, user);
}

void AdsClick::hide(bool user) {
    hideAdWebView(*webView_, wantedVisible_, user);
    webView_->loadURL(url_);
}

bool AdsClick::shouldStartLoading(const std::string& url) {
    AdsManager& ads = AdsManager::getInstance();
    // The order of the tests matters: an address with both "_OK" and "click-reward" counts as a
    // result and is not loaded.
    if (contains(url, "_OK")) {
        if (ads.getClickAdReward()) {
            ads.onAdsClickOK();
        }
        return false;
    }
    if (contains(url, "_NG")) {
        ads.onAdsClickNG();
        return false;
    }
    if (contains(url, "click-reward")) {
        return true;
    }
    ads.openOutside(url);
    return false;
}
