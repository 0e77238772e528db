/*
 * Runs the game's ads from one object made on first use. Banners, web-view ads and click ads are
 * owned here in lists searched by id, while interstitials and rewarded videos are passed to the
 * CommonFunction bridge, whose events come back through closures to the registered listeners. The
 * calls that lead out of the game first set a mark with mayPause; pause turns it into a block on
 * unforced interstitials, and resume lifts both. House ads are two web views, loaded at start-up,
 * and one dialog, chosen from a downloaded list with the help of the launch count.
 */
#include "platform/AdsManager.h"

#include "platform/AdHostFilter.h"
#include "platform/AdSettings.h"
#include "platform/AdsClick.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/AdsWebView.h"
#include "platform/CommonFunction.h"
#include "platform/UrlEncoding.h"
#include "storage/DataManager.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/WebView.h"

#include <cstdio>

namespace {

constexpr const char* kTag = "ads";
constexpr const char* kAppListPath = "app/apps2.php?l=%s&os=android&pn=%s";
constexpr const char* kIconPath = "ad/android/house_top/?pn=%s&l=%s";
constexpr const char* kChinaSuffix = "&s=taptap";

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files. The reference lets getInstance() fill the slot and the registered reset empty
// it.
std::unique_ptr<AdsManager>& instanceSlot() {
    static std::unique_ptr<AdsManager> instance;
    return instance;
}

// The registration is made on the first call and drops the source on an application-level reset,
// after which languageCode() falls back to its default.
std::function<std::string()>& languageSource() {
    static std::function<std::string()> source;
    static const engine::ProcessState::Registration registration(
        "AdsManager language", engine::ResetRegistry::Level::Application, [] { source = nullptr; });
    return source;
}

// The hub's screen metrics, read from the director: the top-right corner of the visible area, its
// centre, its size, and the view's frame in pixels.
struct Screen {
    engine::Size size;
    engine::Vec2 centre;
    engine::Size visible;
    engine::Size frame;
};

Screen screen() {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visible = director.getVisibleSize();
    Screen metrics;
    // The corner's coordinates, not an extent: with the origin at (0, 40) and a visible area of
    // 640 x 1056 this is 640 x 1096, and the centre is (320, 568).
    metrics.size = {origin.x + visible.width, origin.y + visible.height};
    metrics.centre = {origin.x + visible.width / 2, origin.y + visible.height / 2};
    metrics.visible = visible;
    const engine::GLView* view = director.getOpenGLView();
    // Without a view the frame equals the visible area, so the ratio of pixels to design units
    // comes out as 1.
    metrics.frame = view != nullptr ? view->getFrameSize() : visible;
    return metrics;
}

// The pattern must take exactly two strings. The first pass only measures and the second writes:
// kIconPath with "a.b" and "en" needs 33 characters, and the terminator lands on the string's own.
// A negative length, which reports an error, gives an empty text.
std::string format(const char* pattern, const std::string& first, const std::string& second) {
    const int length = std::snprintf(nullptr, 0, pattern, first.c_str(), second.c_str());
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, first.c_str(), second.c_str());
    return text;
}

} // namespace

AdsManager& AdsManager::getInstance() {
    std::unique_ptr<AdsManager>& slot = instanceSlot();
    if (!slot) {
        // The slot is filled before init() runs, so a getInstance() call made during init() gets
        // this object instead of building a second one.
        slot.reset(new AdsManager());
        // After the bridge and the store it was built on, so it is reset before them.
        static const engine::ProcessState::Registration registration(
            "AdsManager", engine::ResetRegistry::Level::Application, [] { instanceSlot().reset(); });
        slot->init();
    }
    return *slot;
}

// Never creates the hub: the result is null before the first getInstance() and after a reset.
AdsManager* AdsManager::existing() {
    return instanceSlot().get();
}

// init() reads the language once, for the two house-ad addresses, so the source must be set before
// the first getInstance() to have a say in them.
void AdsManager::setLanguageCodeSource(std::function<std::string()> source) {
    languageSource() = std::move(source);
}

std::string AdsManager::languageCode() {
    return languageSource() ? languageSource()() : "en";
}

// Empties the bridge's callback slots, so that no handler set earlier stays in place until a
// listener is registered. The launch count holds the stored value until init() advances it.
AdsManager::AdsManager() : alive_(std::make_shared<bool>(true)) {
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.setAdsAdmobNativeCallback(nullptr);
    bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    launchCount_ = DataManager::getInstance().loadData(LAUNCH_COUNT_KEY, HouseAdAppList::FIRST_LAUNCH, false);
}

// The closures given to the bridge and the HTTP client share the alive_ flag. Once it is false
// they return without touching the hub, however late they run.
AdsManager::~AdsManager() {
    *alive_ = false;
    if (moreAppView_) {
        moreAppView_->setOnShouldStartLoading(nullptr);
        moreAppView_->removeFromParent();
    }
    // The icon's load handler captures this, and a reference held elsewhere could keep the view
    // alive, so the handler is cleared before the view is let go.
    if (iconView_) {
        iconView_->setOnShouldStartLoading(nullptr);
        iconView_->removeFromParent();
    }
}

void AdsManager::init() {
    // Keeps a second call from counting another launch or replacing the web views.
    if (initialised_) {
        return;
    }
    launchCount_ = HouseAdAppList::nextLaunchCount(launchCount_);
    DataManager::getInstance().saveData(LAUNCH_COUNT_KEY, launchCount_, false);
    // The bridge's answers go into the addresses as single query values, whatever they hold.
    const std::string language = UrlEncoding::encodeQueryValue(languageCode());
    const std::string package = UrlEncoding::encodeQueryValue(CommonFunction::getInstance().getPackageName());
    const std::string base = AdSettings::HOUSE_AD_BASE_URL;
    // The two patterns take their values in opposite order: the app list has the language first,
    // the icon page the package. format() fills them by position, so swapping the arguments goes
    // unnoticed by the compiler.
    createMoreApp(base + format(kAppListPath, language, package));
    createWebViewIcon(base + format(kIconPath, package, language));
    initialised_ = true;
}

// Sets up the market's networks, each initialised before its ad units are created. In both
// branches id 0 is the 320 x 50 banner and id 1 the 300 x 250 rectangle, so callers can use the
// ids without knowing the market. Each call appends to banners_ without looking for an existing
// id, so it is meant to run once.
void AdsManager::configureNetworks(Market market) {
    const Screen metrics = screen();
    // Adds the visible size and the pixel frame to a banner's own position and size, both in
    // design units, so that one can be converted to the other.
    auto geometry = [&metrics](float x, float y, float width, float height) {
        return AdsBanner::Geometry{x,
                                   y,
                                   width,
                                   height,
                                   metrics.visible.width,
                                   metrics.visible.height,
                                   metrics.frame.width,
                                   metrics.frame.height};
    };
    const float centreX = metrics.centre.x;
    if (market == Market::JAPAN) {
        initAdGeneration();
        createBannerAdGeneration(0, AdSettings::ADGENERATION_BANNER_ID, geometry(centreX, 50, 320, 50), false);
        createBannerAdGeneration(1, AdSettings::ADGENERATION_RECTANGLE_ID,
                                 geometry(centreX, metrics.size.height - 300, 300, 250), true);
        initImobile(AdSettings::IMOBILE_PUBLISHER_ID, AdSettings::IMOBILE_MEDIA_ID);
        createInterstitialImobile(AdSettings::IMOBILE_RETURN_SPOT_ID, false);
        createInterstitialImobile(AdSettings::IMOBILE_GAME_END_SPOT_ID, false);
        initAdfurikun();
        createInterstitialAdfurikun(AdSettings::ADFURIKUN_INTERSTITIAL_ID, true);
        createVideoAdfurikun(AdSettings::ADFURIKUN_VIDEO_ID);
        return;
    }
    // Outside China the rectangle hangs from the top of the screen: a height of 1136 gives y 836.
    // In China its y is fixed at 250, whatever the height.
    const float rectangleY = market == Market::CHINA ? 250 : metrics.size.height - 300;
    initAdmob(AdSettings::ADMOB_APP_ID);
    createBannerAdmob(0, AdSettings::ADMOB_BANNER_UNIT, geometry(centreX, 50, 320, 50), false);
    createBannerAdmob(1, AdSettings::ADMOB_RECTANGLE_UNIT, geometry(centreX, rectangleY, 300, 250), true);
    createInterstitialAdmob(AdSettings::ADMOB_INTERSTITIAL_UNIT, false);
    createVideoAdmob(AdSettings::ADMOB_VIDEO_UNIT);
}

// Marks that the next pause is expected to come from an ad or an outside page. While the app is
// already paused the mark is not set, since pause() has already read it.
void AdsManager::mayPause() {
    if (!paused_) {
        pausePending_ = true;
    }
}

void AdsManager::pause() {
    paused_ = true;
    CommonFunction::getInstance().pauseAdsLoading();
    // Only a marked pause blocks interstitials. After a tap on an ad this becomes true and
    // unforced ones are dropped until resume(); when the player just leaves the app, it stays
    // false.
    interstitialPaused_ = pausePending_;
}

void AdsManager::resume() {
    paused_ = false;
    CommonFunction::getInstance().resumeAdsLoading();
    // The mark is good for one trip: it is cleared here, so that the next ordinary pause does not
    // inherit it.
    pausePending_ = false;
    interstitialPaused_ = false;
}

void AdsManager::update(float, engine::Node*) {}

// --- Banners

void AdsManager::createBannerAdmob(int id, const std::string& adUnit, const AdsBanner::Geometry& geometry, bool flag) {
    banners_.push_back(std::make_unique<AdsBannerAdmob>(id, adUnit, geometry, flag));
}

void AdsManager::createBannerAdGeneration(int id, const std::string& locationId, const AdsBanner::Geometry& geometry,
                                          bool flag) {
    banners_.push_back(std::make_unique<AdsBannerAdGeneration>(id, locationId, geometry, flag));
}

// Returns the first banner with the id, or null. The list keeps ownership, so callers must not
// delete the result.
AdsBanner* AdsManager::findBanner(int id) const {
    for (const auto& banner : banners_) {
        if (banner->getId() == id) {
            return banner.get();
        }
    }
    return nullptr;
}

void AdsManager::showBanner(int id) {
    if (AdsBanner* banner = findBanner(id)) {
        banner->show(true);
    }
}

void AdsManager::hideBanner(int id) {
    if (AdsBanner* banner = findBanner(id)) {
        banner->hide(true);
    }
}

// The argument type picks the overload: showBanner(false) reaches every banner, whereas
// showBanner(0) is the int version and shows only the banner with id 0, as a user request. The
// same holds for hideBanner.
void AdsManager::showBanner(bool user) {
    for (const auto& banner : banners_) {
        banner->show(user);
    }
}

void AdsManager::hideBanner(bool user) {
    for (const auto& banner : banners_) {
        banner->hide(user);
    }
}

// --- Interstitials

void AdsManager::initAdmob(const std::string& appId) {
    CommonFunction::getInstance().initAdmob(appId);
}

void AdsManager::createInterstitialAdmob(const std::string& adUnit, bool flag) {
    CommonFunction::getInstance().createAdmobInterstitial(adUnit, flag);
}

void AdsManager::initImobile(const std::string& publisherId, const std::string& mediaId) {
    CommonFunction::getInstance().initImobile(publisherId, mediaId);
}

void AdsManager::createInterstitialImobile(const std::string& spotId, bool flag) {
    CommonFunction::getInstance().createImobile(spotId, flag);
}

void AdsManager::initAdfurikun() {
    CommonFunction::getInstance().initAdfurikun();
}

void AdsManager::createInterstitialAdfurikun(const std::string& appId, bool flag) {
    CommonFunction::getInstance().createAdfurikunInterstitial(appId, flag);
}

void AdsManager::initAdGeneration() {
    CommonFunction::getInstance().initAdGeneration();
}

void AdsManager::showInterstitialAdmob(const std::string& adUnit, bool forced) {
    // Leaving before mayPause() means that a suppressed request sets no mark. A forced one gets
    // through even while interstitials are blocked.
    if (interstitialPaused_ && !forced) {
        return;
    }
    // Set before the ad is shown, since the ad itself may pause the app. The other networks'
    // methods below keep the same order.
    mayPause();
    CommonFunction::getInstance().showAdmobInterstitial(adUnit, forced);
}

void AdsManager::showInterstitialImobile(const std::string& spotId, bool forced) {
    if (interstitialPaused_ && !forced) {
        return;
    }
    mayPause();
    CommonFunction::getInstance().showImobile(spotId, forced);
}

void AdsManager::showInterstitialAdfurikun(const std::string& appId, bool forced) {
    if (interstitialPaused_ && !forced) {
        return;
    }
    mayPause();
    CommonFunction::getInstance().showAdfurikunInterstitial(appId, forced);
}

// --- Rewarded video

void AdsManager::createVideoAdmob(const std::string& adUnit) {
    CommonFunction::getInstance().createAdmobVideo(adUnit);
}

void AdsManager::createVideoAdfurikun(const std::string& appId) {
    CommonFunction::getInstance().createAdfurikunVideo(appId);
}

bool AdsManager::isVideoReady() const {
    CommonFunction& bridge = CommonFunction::getInstance();
    // One network with a loaded video is enough.
    return bridge.isAdfurikunVideoReady() || bridge.isAdmobVideoReady() || bridge.isYomobVideoReady();
}

void AdsManager::showVideoAdmob() {
    // The flag is shared by both networks, so only one video runs at a time. It is cleared by the
    // closed and failed handlers that setAdsVideoListener() installs, so a listener should be
    // registered before a video is shown.
    if (videoShowing_) {
        return;
    }
    videoShowing_ = true;
    mayPause();
    CommonFunction::getInstance().showAdmobVideo();
}

void AdsManager::showVideoAdfurikun() {
    if (videoShowing_) {
        return;
    }
    videoShowing_ = true;
    mayPause();
    CommonFunction::getInstance().showAdfurikunVideo();
}

// --- Listeners

void AdsManager::setAdsInterstitialListener(AdsInterstitialListener* listener) {
    interstitialListener_ = listener;
    CommonFunction& bridge = CommonFunction::getInstance();
    if (listener == nullptr) {
        bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    // Each handler reads the listener stored at the time of the event, so a listener replaced or
    // cleared in between is never called.
    auto forward = [this](void (AdsInterstitialListener::*event)()) {
        return [this, event, alive = alive_] {
            if (*alive && interstitialListener_ != nullptr) {
                (interstitialListener_->*event)();
            }
        };
    };
    bridge.setAdsInterstitialCallback(forward(&AdsInterstitialListener::onAdsInterstitialReady),
                                      forward(&AdsInterstitialListener::onAdsInterstitialStarted),
                                      forward(&AdsInterstitialListener::onAdsInterstitialReward),
                                      forward(&AdsInterstitialListener::onAdsInterstitialClosed),
                                      forward(&AdsInterstitialListener::onAdsInterstitialFailed));
}

void AdsManager::setAdsVideoListener(AdsVideoListener* listener) {
    videoListener_ = listener;
    CommonFunction& bridge = CommonFunction::getInstance();
    if (listener == nullptr) {
        bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    // As for interstitials, but with ends set for the two events that finish a video, closed and
    // failed.
    auto forward = [this](void (AdsVideoListener::*event)(), bool ends) {
        return [this, event, ends, alive = alive_] {
            if (!*alive) {
                return;
            }
            // Cleared before the listener is called, so that its handler can start the next video
            // at once. This also happens when no listener is stored any more.
            if (ends) {
                videoShowing_ = false;
            }
            if (videoListener_ != nullptr) {
                (videoListener_->*event)();
            }
        };
    };
    bridge.setAdsVideoCallback(
        forward(&AdsVideoListener::onAdsVideoReady, false), forward(&AdsVideoListener::onAdsVideoStarted, false),
        forward(&AdsVideoListener::onAdsVideoReward, false), forward(&AdsVideoListener::onAdsVideoClosed, true),
        forward(&AdsVideoListener::onAdsVideoFailed, true));
    // A video may have loaded before anyone listened, and that event will not come again. The call
    // is made before this method returns, so the listener must be ready for it.
    if (isVideoReady()) {
        listener->onAdsVideoReady();
    }
}

// --- House ads

void AdsManager::createCrossPromotionAd(const std::string& url) {
    if (!hasDialogAds_ || launchCount_ == 0) {
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    if (CommonFunction::getInstance().isChinaRelease()) {
        // The suffix starts with an ampersand, so the address passed in must already have a query
        // part.
        request.url += kChinaSuffix;
    }
    request.tag = APP_LIST_TAG;
    engine::HttpClient::getInstance().send(std::move(request),
                                           [this, alive = alive_](const engine::HttpResponse& response) {
                                               if (*alive) {
                                                   onAppList(response.succeeded, response.body);
                                               }
                                           });
}

void AdsManager::onAppList(bool succeeded, const std::string& body) {
    if (!succeeded) {
        engine::Log::info(kTag, "no house-ad app list");
        return;
    }
    const std::vector<HouseAdAppList::App> apps = HouseAdAppList::parse(body);
    // Indexing an empty vector is undefined, so pick() is reached only with at least one app.
    if (apps.empty()) {
        engine::Log::info(kTag, "the house-ad app list offers no app");
        return;
    }
    createCrossPromotion(apps[HouseAdAppList::pick(launchCount_, apps.size())]);
}

void AdsManager::createCrossPromotion(const HouseAdAppList::App& app) {
    crossPromotionApp_ = app;
    // At most one a launch: a later list reply builds none.
    if (crossPromotion_) {
        return;
    }
    // The hooks may capture this unguarded because the hub owns the dialog. Their false picks the
    // overloads for all banners and marks the change as not made by the user.
    crossPromotion_ = std::make_unique<AdsCrossPromotion>(app.image, app.link,
                                                          AdsCrossPromotion::Hooks{[this] { hideBanner(false); },
                                                                                   [this] { showBanner(false); },
                                                                                   [this] {
                                                                                       mayPause();
                                                                                   }});
}

// Starts loading the page while the view is hidden and without a parent, so it can be under way
// before showMoreApp(). The view is anchored at the bottom centre and is shorter than the screen,
// which leaves MORE_APP_TOP_MARGIN free above it.
void AdsManager::createMoreApp(const std::string& url) {
    const Screen metrics = screen();
    moreAppView_ = engine::WebView::create();
    moreAppView_->setVisible(false);
    moreAppView_->setContentSize({metrics.size.width, metrics.size.height - MORE_APP_TOP_MARGIN});
    moreAppView_->setAnchorPoint({0.5f, 0.0f});
    moreAppView_->setPosition(metrics.centre.x, 0);
    moreAppView_->loadURL(url);
}

void AdsManager::showMoreApp(engine::Node* parent) {
    if (!moreAppView_ || parent == nullptr) {
        return;
    }
    // A node can have only one parent, so the view leaves its old one before joining the new.
    if (moreAppView_->getParent() != nullptr) {
        moreAppView_->removeFromParent();
    }
    parent->addChild(moreAppView_.get(), WEB_VIEW_Z);
    moreAppView_->setVisible(true);
}

void AdsManager::hideMoreApp() {
    if (!moreAppView_) {
        return;
    }
    moreAppView_->setVisible(false);
    if (moreAppView_->getParent() != nullptr) {
        moreAppView_->removeFromParent();
    }
}

void AdsManager::createWebViewIcon(const std::string& url) {
    iconShown_ = false;
    iconView_ = engine::WebView::create();
    iconView_->setVisible(false);
    iconView_->setContentSize({screen().size.width, ICON_HEIGHT});
    iconView_->loadURL(url);
    // Addresses the page wants to load are judged by shouldIconLoad(). The closure holds a plain
    // this, which is why the destructor clears it.
    iconView_->setOnShouldStartLoading(
        [this](engine::WebView*, const std::string& address) { return shouldIconLoad(address); });
    iconView_->setOnDidFinishLoading([](engine::WebView*, const std::string&) {});
    iconView_->setOnDidFailLoading([](engine::WebView*, const std::string&) {});
}

// Decides whether an address stays in the icon's view. A page on a house-ad host loads there;
// another address is opened outside while the view keeps its page. During a pause the answer is
// no, and nothing is opened.
bool AdsManager::shouldIconLoad(const std::string& url) {
    if (paused_) {
        return false;
    }
    if (AdHostFilter::isAllowed(url, houseAdHosts())) {
        return true;
    }
    openOutside(url);
    return false;
}

void AdsManager::showWebViewIcon(engine::Node* parent, Gravity gravity) {
    if (!iconView_ || parent == nullptr) {
        return;
    }
    if (iconView_->getParent() != nullptr) {
        iconView_->removeFromParent();
    }
    // Records that the icon is wanted, apart from whether it is visible. showClickAd() hides the
    // view without clearing this, and hideClickAd() relies on it to bring the view back.
    iconShown_ = true;
    const Screen metrics = screen();
    // Anchor and position use the same screen edge, so the strip lies wholly on the screen at
    // either end.
    if (gravity == Gravity::BOTTOM) {
        iconView_->setAnchorPoint({0.5f, 0.0f});
        iconView_->setPosition(metrics.centre.x, 0);
    } else {
        iconView_->setAnchorPoint({0.5f, 1.0f});
        iconView_->setPosition(metrics.centre.x, metrics.size.height);
    }
    parent->addChild(iconView_.get(), WEB_VIEW_Z);
    iconView_->setVisible(true);
}

void AdsManager::hideWebViewIcon() {
    // Cleared even without a view, so that closing a click ad later does not bring the icon back.
    iconShown_ = false;
    if (!iconView_) {
        return;
    }
    iconView_->setVisible(false);
    if (iconView_->getParent() != nullptr) {
        iconView_->removeFromParent();
    }
}

void AdsManager::showOtherAID() {
    CommonFunction::getInstance().showAIDDialog();
}

std::vector<std::string> AdsManager::houseAdHosts() {
    return {AdSettings::HOUSE_AD_HOST};
}

// The house-ad hosts plus the i-mobile ones. The icon checks against the shorter list, so an
// i-mobile address tapped there opens outside unless the house list also covers it.
std::vector<std::string> AdsManager::webViewAdHosts() {
    std::vector<std::string> hosts = houseAdHosts();
    for (const char* host : AdSettings::IMOBILE_AD_HOSTS) {
        hosts.emplace_back(host);
    }
    return hosts;
}

void AdsManager::openOutside(const std::string& url) {
    // The mark has to be set before the opener can send the app to the background.
    mayPause();
    engine::UrlOpener::open(url);
}

// --- Web-view and click ads

void AdsManager::createWebViewAds(int id, const std::string& url, const engine::Size& size,
                                  const engine::Vec2& position) {
    webViewAds_.push_back(std::make_unique<AdsWebView>(id, url, size, position));
}

AdsWebView* AdsManager::findWebViewAd(int id) const {
    for (const auto& ad : webViewAds_) {
        if (ad->getId() == id) {
            return ad.get();
        }
    }
    return nullptr;
}

AdsClick* AdsManager::findClickAd(int id) const {
    for (const auto& ad : clickAds_) {
        if (ad->getId() == id) {
            return ad.get();
        }
    }
    return nullptr;
}

void AdsManager::showWebViewAds(engine::Node* parent, bool user) {
    for (const auto& ad : webViewAds_) {
        ad->show(parent, user);
    }
}

// Chosen by an int, while a bool picks the overload for all web-view ads: 0 means the ad with id 0
// and false means every ad. An unknown id does nothing.
void AdsManager::showWebViewAds(engine::Node* parent, int id) {
    if (AdsWebView* ad = findWebViewAd(id)) {
        ad->show(parent, true);
    }
}

void AdsManager::hideWebViewAds(bool user) {
    for (const auto& ad : webViewAds_) {
        ad->hide(user);
    }
}

void AdsManager::hideWebViewAds(int id) {
    if (AdsWebView* ad = findWebViewAd(id)) {
        ad->hide(true);
    }
}

bool AdsManager::isWebViewAdsVisible(int id) const {
    const AdsWebView* ad = findWebViewAd(id);
    // An id that was never created counts as not visible.
    return ad != nullptr && ad->isVisible();
}

void AdsManager::createClickAd(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position) {
    clickAds_.push_back(std::make_unique<AdsClick>(id, url, size, position));
}

void AdsManager::showClickAd(engine::Node* parent, int id) {
    // One click ad at a time: further requests are ignored until onAdsClickOK() or onAdsClickNG()
    // reports the result.
    if (clickRewardPending_) {
        return;
    }
    clickRewardPending_ = true;
    if (AdsClick* ad = findClickAd(id); ad != nullptr && !ad->isVisible()) {
        ad->show(parent, true);
    }
    // The other ads make way with user set to false, which keeps this temporary hiding apart from
    // a user's own choice.
    hideBanner(false);
    if (iconShown_ && iconView_) {
        iconView_->setVisible(false);
    }
    hideWebViewAds(false);
}

// Hides the visible click ads and reverses the three steps by which showClickAd() cleared the
// screen. The pending flag is left alone, because only a reported result ends the wait.
void AdsManager::hideClickAd() {
    for (const auto& ad : clickAds_) {
        if (ad->isVisible()) {
            ad->hide(true);
        }
    }
    showBanner(false);
    if (iconShown_ && iconView_) {
        iconView_->setVisible(true);
    }
    // There is no parent at hand here, so AdsWebView::show has to cope with null.
    showWebViewAds(nullptr, false);
}

void AdsManager::onAdsClickOK() {
    // Cleared before the listener is told, so that its handler can already ask for the next click
    // ad.
    clickRewardPending_ = false;
    if (clickListener_ != nullptr) {
        clickListener_->onAdsClickOK();
    }
}

void AdsManager::onAdsClickNG() {
    // A result without a reward also ends the wait; otherwise showClickAd() would go on ignoring
    // requests.
    clickRewardPending_ = false;
    if (clickListener_ != nullptr) {
        clickListener_->onAdsClickNG();
    }
}
