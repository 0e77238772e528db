/*
 * Runs one web-view ad: it filters where the page may navigate, fits the page to the view once
 * loaded, and retries when loading is refused or fails. Navigation during a pause and failed
 * house-ad loads both end in reloadLater, a one-shot timer under a key unique to the object.
 * Visibility goes through shared helpers together with wantedVisible_.
 */
#include "platform/AdsWebView.h"

#include "platform/AdHostFilter.h"
#include "platform/AdWebViewFactory.h"
#include "platform/AdsManager.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/WebView.h"

#include <cstdio>

namespace {

constexpr const char* kZoomScript =
    "javascript:(function() { document.body.style.zoom = (%f / (%f * (window.devicePixelRatio / 2))); })()";
// Relies on the page providing jQuery's $; it blocks touch scrolling inside the ad.
constexpr const char* kNoScrollScript =
    "javascript:(function() { $('body').bind('touchmove', function(e) { e.preventDefault() }) })()";

bool mentionsHouseAdHost(const std::string& url) {
    return AdHostFilter::isAllowed(url, AdsManager::houseAdHosts());
}

} // namespace

AdsWebView::AdsWebView(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position)
    : id_(id), webView_(createAdWebView(id, size, position)) {
    char key[64];
    // The timer has no target object, so the key alone tells the ads apart; the object's address
    // keeps it unique among live ads.
    std::snprintf(key, sizeof key, "ads-web-view-reload-%p", static_cast<void*>(this));
    reloadKey_ = key;
    // The handlers are set before loadURL, so the first navigation passes through the filter too.
    webView_->setOnShouldStartLoading(
        [this](engine::WebView*, const std::string& address) { return shouldStartLoading(address); });
    webView_->setOnDidFinishLoading(
        [this](engine::WebView*, const std::string& address) { didFinishLoading(address); });
    webView_->setOnDidFailLoading([this](engine::WebView*, const std::string& address) { didFailLoading(address); });
    webView_->loadURL(url);
}

AdsWebView::~AdsWebView() {
    // The timer's callback captures this and must not fire after destruction.
    engine::Director::getInstance().getScheduler().unschedule(reloadKey_, nullptr);
    webView_->setOnShouldStartLoading(nullptr);
    webView_->setOnDidFinishLoading(nullptr);
    webView_->setOnDidFailLoading(nullptr);
    if (webView_->getParent() != nullptr) {
        webView_->removeFromParent();
    }
}

void AdsWebView::show(engine::Node* parent, bool user) {
    showAdWebView(*webView_, wantedVisible_, parent, user);
}

void AdsWebView::hide(bool user) {
    hideAdWebView(*webView_, wantedVisible_, user);
}

bool AdsWebView::isReloadScheduled() const {
    return engine::Director::getInstance().getScheduler().isScheduled(reloadKey_, nullptr);
}

void AdsWebView::reloadLater() {
    engine::Director::getInstance().getScheduler().schedule(
        [this](float) {
            // Frees the key before reloading, so a reload that is refused or fails can schedule
            // the next try under it.
            engine::Director::getInstance().getScheduler().unschedule(reloadKey_, nullptr);
            webView_->reload();
        },
        nullptr, reloadKey_, 0, 0, RELOAD_DELAY_SECONDS);
}

bool AdsWebView::shouldStartLoading(const std::string& url) {
    AdsManager& ads = AdsManager::getInstance();
    if (ads.isPaused()) {
        reloadLater();
        return false;
    }
    if (AdHostFilter::isAllowed(url, AdsManager::webViewAdHosts())) {
        return true;
    }
    ads.openOutside(url);
    return false;
}

void AdsWebView::didFinishLoading(const std::string&) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::GLView* view = director.getOpenGLView();
    const float contentWidth = webView_->getContentSize().width;
    float frameWidth = contentWidth;
    if (view != nullptr && view->getDesignResolutionSize().width > 0) {
        // A 320-wide view in a 640-wide design on a 1080-pixel frame gives 540. With a
        // devicePixelRatio of 3 the script then sets zoom to 540 / (320 * 1.5) = 1.125.
        frameWidth = contentWidth / view->getDesignResolutionSize().width * view->getFrameSize().width;
    }
    char script[256];
    std::snprintf(script, sizeof script, kZoomScript, frameWidth, contentWidth);
    webView_->evaluateJS(script);
    webView_->evaluateJS(kNoScrollScript);
    // didFailLoading hides the view without changing wantedVisible_, so a successful reload has to
    // show it again.
    if (AdsManager::getInstance().isWebViewAdsVisible(id_)) {
        webView_->setVisible(true);
    }
}

void AdsWebView::didFailLoading(const std::string& url) {
    if (!mentionsHouseAdHost(url)) {
        return;
    }
    webView_->setVisible(false);
    reloadLater();
}
