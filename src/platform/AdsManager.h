#pragma once

#include "platform/AdsBanner.h"
#include "platform/AdsListeners.h"
#include "platform/HouseAdAppList.h"

#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class WebView;
} // namespace engine
class AdsClick;
class AdsWebView;

// Where the house-ad strip sits: BOTTOM on the bottom edge, TOP (and any other value) on the top edge.
enum class Gravity { TOP = 0, BOTTOM = 1 };

// The game's one owner of advertising, over the bridge's raw ad calls:
//  - the banners and which of them the player should see;
//  - whether an interstitial may show now: never right after a trip to the background the game
//    itself caused (mayPause before a store page, the rating prompt, a sign-in or an ad; then pause
//    holds interstitials back until resume);
//  - which rewarded video is ready, and each outcome delivered to the one registered listener;
//  - the house ads of the maker's server: the rotating cross-promotion app list and two hidden web
//    views (the more-apps page and the strip), and the web-view and click ads.
//
// Process-wide, made on first use; main thread only (bridge callbacks and HTTP replies arrive there).
class AdsCrossPromotion;

class AdsManager {
public:
    // Which set of networks start-up configures.
    enum class Market { DEFAULT, JAPAN, CHINA };

    static constexpr int WEB_VIEW_Z = 10000;
    static constexpr float ICON_HEIGHT = 100.0f;
    static constexpr float MORE_APP_TOP_MARGIN = 50.0f;
    static constexpr const char* LAUNCH_COUNT_KEY = "KEY_ADS_CROSSPROMOTION_LC";
    static constexpr const char* APP_LIST_TAG = "CrossPromotionAdJson";

    // Made and initialised on the first call.
    static AdsManager& getInstance();
    // The manager when one was made, else null (a page's destructor must not make one).
    static AdsManager* existing();
    // The device's two-letter language for the house-ad addresses ("ja", "cn" or "en"); start-up
    // installs the hub's. Without one, "en".
    static void setLanguageCodeSource(std::function<std::string()> source);

    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void init();
    bool isInitialised() const { return initialised_; }

    // The start-up plan of the market: its networks, both banners (not shown yet), the interstitials
    // and the rewarded video.
    void configureNetworks(Market market);

    // --- Pause rules
    void mayPause();
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    bool isInterstitialPaused() const { return interstitialPaused_; }
    bool isPausePending() const { return pausePending_; }
    void update(float dt, engine::Node* node);
    void setHasDialogAds(bool has) { hasDialogAds_ = has; }
    bool getHasDialogAds() const { return hasDialogAds_; }

    // --- Banners
    void createBannerAdmob(int id, const std::string& adUnit, const AdsBanner::Geometry& geometry, bool flag);
    void createBannerAdGeneration(int id, const std::string& locationId, const AdsBanner::Geometry& geometry,
                                  bool flag);
    // By id: the first banner with it, as the player's choice; an unknown id does nothing.
    void showBanner(int id);
    void hideBanner(int id);
    // Every banner; with user false only what the player should see comes back, and hiding keeps it.
    void showBanner(bool user);
    void hideBanner(bool user);
    const std::vector<std::unique_ptr<AdsBanner>>& getBanners() const { return banners_; }

    // --- Interstitials (shown only when not held back, or forced)
    void initAdmob(const std::string& appId);
    void createInterstitialAdmob(const std::string& adUnit, bool flag);
    void initImobile(const std::string& publisherId, const std::string& mediaId);
    void createInterstitialImobile(const std::string& spotId, bool flag);
    void initAdfurikun();
    void createInterstitialAdfurikun(const std::string& appId, bool flag);
    void initAdGeneration();
    void showInterstitialAdmob(const std::string& adUnit, bool forced);
    void showInterstitialImobile(const std::string& spotId, bool forced);
    void showInterstitialAdfurikun(const std::string& appId, bool forced);

    // --- Rewarded video (one at a time)
    void createVideoAdmob(const std::string& adUnit);
    void createVideoAdfurikun(const std::string& appId);
    // Adfurikun, else AdMob, else Yomob.
    bool isVideoReady() const;
    void showVideoAdmob();
    void showVideoAdfurikun();
    bool isVideoShowing() const { return videoShowing_; }

    // --- Listeners: not owned; null unregisters. A listener that goes away must unregister first.
    void setAdsInterstitialListener(AdsInterstitialListener* listener);
    void setAdsVideoListener(AdsVideoListener* listener);
    AdsInterstitialListener* getAdsInterstitialListener() const { return interstitialListener_; }
    AdsVideoListener* getAdsVideoListener() const { return videoListener_; }

    // --- House ads
    // Asks the server for the app list and, from the reply, picks this launch's app for the
    // cross-promotion dialog. Nothing on the first launch or without dialog ads.
    void createCrossPromotionAd(const std::string& url);
    // The app the last app-list reply chose, while no dialog has taken it.
    const std::optional<HouseAdAppList::App>& getCrossPromotionApp() const { return crossPromotionApp_; }
    // Null until an app-list reply chose an app.
    AdsCrossPromotion* getCrossPromotion() const { return crossPromotion_.get(); }
    int getLaunchCount() const { return launchCount_; }

    void createMoreApp(const std::string& url);
    void showMoreApp(engine::Node* parent);
    void hideMoreApp();
    engine::WebView* getMoreAppView() const { return moreAppView_.get(); }
    void createWebViewIcon(const std::string& url);
    void showWebViewIcon(engine::Node* parent, Gravity gravity);
    void hideWebViewIcon();
    engine::WebView* getIconView() const { return iconView_.get(); }
    bool isIconShown() const { return iconShown_; }
    void showOtherAID();
    // The icon strip's navigation rule: inside for the house-ad server, outside (and refused) otherwise.
    bool shouldIconLoad(const std::string& url);
    // The hosts the web-view ads keep inside: the house-ad server's and i-mobile's.
    static std::vector<std::string> webViewAdHosts();
    static std::vector<std::string> houseAdHosts();
    // Sends a page out of the game (browser or store): mayPause first, so its return shows no ad.
    void openOutside(const std::string& url);

    // --- Web-view and click ads
    void createWebViewAds(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);
    void showWebViewAds(engine::Node* parent, bool user);
    void showWebViewAds(engine::Node* parent, int id);
    void hideWebViewAds(bool user);
    void hideWebViewAds(int id);
    bool isWebViewAdsVisible(int id) const;
    void createClickAd(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);
    void showClickAd(engine::Node* parent, int id);
    void hideClickAd();
    void setClickAdReward(bool pending) { clickRewardPending_ = pending; }
    bool getClickAdReward() const { return clickRewardPending_; }
    void setAdsClickListener(AdsClickListener* listener) { clickListener_ = listener; }
    void onAdsClickOK();
    void onAdsClickNG();
    AdsWebView* findWebViewAd(int id) const;
    AdsClick* findClickAd(int id) const;

private:
    AdsManager();

    static std::string languageCode();
    AdsBanner* findBanner(int id) const;
    void onAppList(bool succeeded, const std::string& body);
    // Where this launch's cross-promotion dialog is made and owned.
    void createCrossPromotion(const HouseAdAppList::App& app);

    bool initialised_ = false;
    bool paused_ = false;
    engine::RefPtr<engine::WebView> moreAppView_;
    bool iconShown_ = false;
    engine::RefPtr<engine::WebView> iconView_;
    std::vector<std::unique_ptr<AdsWebView>> webViewAds_;
    bool hasDialogAds_ = false;
    std::vector<std::unique_ptr<AdsBanner>> banners_;
    bool pausePending_ = false;
    bool interstitialPaused_ = false;
    AdsInterstitialListener* interstitialListener_ = nullptr;
    bool videoShowing_ = false;
    AdsVideoListener* videoListener_ = nullptr;
    bool clickRewardPending_ = false;
    std::vector<std::unique_ptr<AdsClick>> clickAds_;
    AdsClickListener* clickListener_ = nullptr;
    int launchCount_ = HouseAdAppList::FIRST_LAUNCH;
    std::optional<HouseAdAppList::App> crossPromotionApp_;
    std::unique_ptr<AdsCrossPromotion> crossPromotion_;
    // Tells replies that arrive after the manager went (a process reset) to do nothing.
    std::shared_ptr<bool> alive_;
};
