/*
 * Imitates ad networks with plain nodes on a layer given by the caller. A create call records a
 * banner, unit or network under a text key, and a later show call looks that key up. A full-screen
 * ad runs from openPlaceholder through repeated ticks to finish, which takes the panel down and
 * posts the closing events. Interstitials and videos share placeholder_, showing_ and remaining_,
 * so just one can be up at a time, and a non-null placeholder_ is what makes a second show fail.
 */
#include "desktop/standin/AdStandIn.h"

#include "desktop/standin/StandInOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/FilledRect.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Widget.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kTag = "ads";
constexpr const char* kFont = "sans-serif";
constexpr int kBannerZ = 1;
constexpr int kPlaceholderZ = 10;
constexpr engine::Color4B kBannerColor{250, 200, 60, 235};
constexpr engine::Color4B kPlaceholderColor{20, 20, 30, 235};
constexpr engine::Color4B kBannerText{40, 30, 0, 255};
constexpr engine::Color4B kPlaceholderText{255, 255, 255, 255};

// Network and id together form the key, so "AdMob" with id 3 becomes "AdMob#3" and the same id
// under another network stays a separate banner.
std::string bannerKey(const std::string& network, int id) {
    return network + "#" + std::to_string(id);
}

engine::Label* centredLabel(const std::string& text, float fontSize, const engine::Size& area,
                            const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, fontSize, area, engine::TextHAlignment::Center,
                                                        engine::TextVAlignment::Center);
    label->setOverflow(engine::Label::Overflow::Shrink);
    label->setTextColor(color);
    label->setPosition(area.width / 2, area.height / 2);
    return label;
}

} // namespace

AdStandIn::AdStandIn(Mode mode, engine::Node* layer, Report report)
    : mode_(mode), layer_(layer), report_(std::move(report)), alive_(std::make_shared<bool>(true)) {
    char key[64];
    std::snprintf(key, sizeof key, "ad-countdown-%p", static_cast<void*>(this));
    timerKey_ = key;
}

AdStandIn::~AdStandIn() {
    *alive_ = false;
    // The scheduled lambda holds a plain this, so the timer has to be gone before the object is.
    engine::Director::getInstance().getScheduler().unschedule(timerKey_, nullptr);
    for (auto& [key, banner] : banners_) {
        banner->removeFromParent();
    }
    if (placeholder_ != nullptr) {
        placeholder_->removeFromParent();
    }
}

void AdStandIn::post(Kind kind, CommonFunction::AdsEvent event) {
    engine::MainThreadQueue::getInstance().post([alive = alive_, report = report_, kind, event] {
        if (*alive && report) {
            report(kind, event);
        }
    });
}

void AdStandIn::createBanner(const std::string& network, int id, float x, float y, float width, float height) {
    const std::string key = bannerKey(network, id);
    // Creating a banner again replaces it. The old strip must leave the layer first, because once
    // its map entry is overwritten nothing here could hide or remove it.
    if (const auto old = banners_.find(key); old != banners_.end()) {
        old->second->removeFromParent();
        banners_.erase(old);
    }
    // A zero or negative size is raised to one unit: 0 by 50 becomes 1 by 50.
    const engine::Size size{std::max(1.0f, width), std::max(1.0f, height)};
    engine::FilledRect* strip = engine::FilledRect::create(size, kBannerColor);
    strip->setName("banner_" + key);
    // Turns the requested centre into the strip's corner: 320 by 50 at (360, 25) is placed at
    // (200, 0).
    strip->setPosition(x - size.width / 2, y - size.height / 2);
    // A new banner stays hidden until showBanner is called for it.
    strip->setVisible(false);
    strip->addChild(centredLabel(network + " banner " + std::to_string(id), 20, size, kBannerText));
    layer_->addChild(strip, kBannerZ);
    banners_[key] = strip;
}

void AdStandIn::showBanner(const std::string& network, int id) {
    if (engine::Node* banner = bannerNode(network, id)) {
        banner->setVisible(true);
    }
}

void AdStandIn::hideBanner(const std::string& network, int id) {
    if (engine::Node* banner = bannerNode(network, id)) {
        banner->setVisible(false);
    }
}

engine::Node* AdStandIn::bannerNode(const std::string& network, int id) const {
    const auto found = banners_.find(bannerKey(network, id));
    return found == banners_.end() ? nullptr : found->second;
}

void AdStandIn::createInterstitial(const std::string& network, const std::string& unit) {
    if (mode_ == Mode::None) {
        return;
    }
    // The entry is not erased by a show, so one create allows repeated shows. A repeated create
    // adds nothing to the set but posts Ready again.
    interstitials_.insert(network + "/" + unit);
    post(Kind::Interstitial, CommonFunction::AdsEvent::Ready);
}

void AdStandIn::showInterstitial(const std::string& network, const std::string& unit) {
    // Mode Fail is not tested here: it affects videos only. A show refused because another ad is
    // up leaves that ad's state untouched.
    if (mode_ == Mode::None || placeholder_ != nullptr || interstitials_.count(network + "/" + unit) == 0) {
        engine::Log::info(kTag, "%s interstitial not ready", network.c_str());
        post(Kind::Interstitial, CommonFunction::AdsEvent::Failed);
        return;
    }
    // Must be set before openPlaceholder, whose first tick picks the caption's wording by it.
    showing_ = Kind::Interstitial;
    openPlaceholder(network + " interstitial");
    post(Kind::Interstitial, CommonFunction::AdsEvent::Started);
}

void AdStandIn::createVideo(const std::string& network) {
    if (mode_ == Mode::None) {
        return;
    }
    videos_.insert(network);
    post(Kind::Video, CommonFunction::AdsEvent::Ready);
}

bool AdStandIn::isVideoReady(const std::string& network) const {
    // Mode Fail still answers true for a created video, so a caller can get as far as showing it
    // and then receive Failed.
    return mode_ != Mode::None && placeholder_ == nullptr && videos_.count(network) != 0;
}

void AdStandIn::showVideo(const std::string& network) {
    if (!isVideoReady(network) || mode_ == Mode::Fail) {
        engine::Log::info(kTag, "%s video failed", network.c_str());
        post(Kind::Video, CommonFunction::AdsEvent::Failed);
        return;
    }
    showing_ = Kind::Video;
    openPlaceholder(network + " rewarded video");
    post(Kind::Video, CommonFunction::AdsEvent::Started);
}

// Expects placeholder_ to be null, which both show methods check first.
void AdStandIn::openPlaceholder(const std::string& title) {
    const engine::Rect area = StandInOverlay::visibleArea();
    engine::Widget* blocker = engine::Widget::create();
    blocker->setName("ad_placeholder");
    blocker->setAnchorPoint({0, 0});
    blocker->setContentSize(area.size);
    blocker->setPosition(area.origin);
    // Claims every touch on the screen, as a full-screen ad does.
    blocker->setTouchEnabled(true);
    blocker->addChild(engine::FilledRect::create(area.size, kPlaceholderColor));
    engine::Label* caption = centredLabel("", 36, {area.size.width * 0.8f, area.size.height * 0.5f}, kPlaceholderText);
    caption->setName("caption");
    caption->setPosition(area.size.width / 2, area.size.height / 2);
    blocker->addChild(caption);
    layer_->addChild(blocker, kPlaceholderZ);
    placeholder_ = blocker;
    showingTitle_ = title;
    remaining_ = SHOW_SECONDS;
    // Fills in the caption at once instead of leaving it blank until the timer first fires. It
    // reads the panel, title and remaining time, so those are set above.
    tick(0);
    engine::Director::getInstance().getScheduler().schedule([this](float dt) { tick(dt); }, nullptr, timerKey_, 0,
                                                            engine::Node::REPEAT_FOREVER, 0);
    engine::Log::info(kTag, "showing a %s for %.0f s", title.c_str(), SHOW_SECONDS);
}

void AdStandIn::tick(float dt) {
    remaining_ -= dt;
    if (remaining_ <= 0) {
        finish();
        // finish has cleared placeholder_, so going on to the caption below would use a null
        // pointer.
        return;
    }
    auto* caption = static_cast<engine::Label*>(placeholder_->getChildByName("caption"));
    const char* ending = showing_ == Kind::Video ? "reward in" : "closes in";
    char text[160];
    // Rounding up shows 2 for 1.5 seconds left and 1 for 0.4, and never 0, since that case has
    // already finished. An overlong title is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%s\n(desktop stand-in)\n%s %d", showingTitle_.c_str(), ending,
                  static_cast<int>(std::ceil(remaining_)));
    caption->setString(text);
}

void AdStandIn::finish() {
    // Stopped before the panel goes, because a further tick would look for the caption in a null
    // placeholder_.
    engine::Director::getInstance().getScheduler().unschedule(timerKey_, nullptr);
    placeholder_->removeFromParent();
    placeholder_ = nullptr;
    if (showing_ == Kind::Video) {
        post(Kind::Video, CommonFunction::AdsEvent::Reward);
        post(Kind::Video, CommonFunction::AdsEvent::Closed);
        // The network is still in videos_ and placeholder_ is null again, so the next show can
        // succeed without another createVideo.
        post(Kind::Video, CommonFunction::AdsEvent::Ready);
    } else {
        post(Kind::Interstitial, CommonFunction::AdsEvent::Closed);
    }
}
