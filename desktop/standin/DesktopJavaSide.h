#pragma once

#include "desktop/standin/AdStandIn.h"
#include "desktop/standin/NotificationBook.h"
#include "desktop/standin/ShareFolder.h"
#include "desktop/standin/StandInOverlay.h"

#include "platform/CommonFunction.h"

#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
class WebView;
} // namespace engine

// What the app's Java side does, done on the desktop, in the bridge's place (CommonFunction::setInstance):
//   device       package name and version of the build, OS and machine from uname
//   notifications kept in memory; listNotifications() logs them and shows them for a few seconds
//   share        the text and the picture written to a folder under the writable directory, the
//                path logged, the result reported as "GameShareResult" "1" (or "0") on the common
//                callback; mail opens a mailto: URL through the URL opener; Options::share replaces
//                the folder (a page offers a download)
//   loading      a small spinner with the message
//   ads          AdStandIn: banners, interstitials and rewarded videos, per mode
//   web view     in-app pages as a full-screen web-view placeholder (the back key closes it through
//                hideWebView); other pages through the URL opener
//   dialogs      showAlert as a message box naming both buttons and the address (Options::alert
//                where set); the back key's dialog (showAIDDialog) as QuitDialog, whose Quit runs
//                Options::quit, and closed by the back key again
//   notes        share, tweet and the leaderboard end in a short note on screen
// Everything it draws lies on an overlay above every scene. Reports reach the same targets as the
// Java side's natives, on the main thread.
class DesktopJavaSide final : public CommonFunction {
public:
    struct Options {
        AdStandIn::Mode ads = AdStandIn::Mode::Normal;
        std::string packageName;
        std::string packageVersion;
        // What the quit dialog's Quit does: the player ends.
        std::function<void()> quit;
        // Where set, a share goes here instead of into a folder; `done` reports whether it was shared.
        std::function<void(const std::string& target, const ShareInfo& info, std::function<void(bool)> done)> share;
        // Where set, showAlert's dialog is this one instead of a message box.
        std::function<void(const std::string& title, const std::string& message, const std::string& negative,
                           const std::string& positive, const std::string& url)>
            alert;
    };

    static constexpr float NOTIFICATION_LIST_SECONDS = 4.0f;
    static constexpr float NOTE_SECONDS = 2.5f;
    static constexpr const char* SHARE_RESULT_KEY = "GameShareResult";

    explicit DesktopJavaSide(const Options& options);
    ~DesktopJavaSide();

    // The process's stand-in, put in the bridge's place; install replaces an earlier one.
    static DesktopJavaSide& install(const Options& options);
    // Puts the real bridge back and destroys the stand-in.
    static void uninstall();

    std::string getPackageName() override;
    std::string getPackageVersion() override;
    std::string getOSVersion() override;
    std::string getModelName() override;
    int64_t getCurrentTime() override;
    bool isAppInstalled(const std::string& packageName) override;
    bool isTablet() override;
    void initLoadingIndicator() override;
    void showLoadingIndicator(const std::string& message) override;
    void hideLoadingIndicator() override;
    bool isGoogleApiAvailable() override;
    bool isChinaRelease() override;

    bool checkNotificationsPermission() override;
    bool registerNotifications() override;
    void unregisterNotifications() override;
    void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes, int second,
                              bool repeat, int repeatIntervalMinutes) override;
    bool isNotificationScheduled(const std::string& identifier) override;
    std::string getScheduledNotifications() override;
    void cancelNotification(const std::string& identifier) override;
    void cancelAllNotifications() override;

    void initGameShare() override;
    void setGameShareInfo(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& imagePath) override;
    void showGameShare() override;
    void showGameShareMail(const std::string& recipient) override;
    void showGameShareTwitter() override;
    void showGameShareFacebook() override;
    void showGameShareLine() override;
    void showGameShareInstagram() override;
    void showGameShareWeibo() override;

    void pauseAdsLoading() override;
    void resumeAdsLoading() override;
    void showAlert(const std::string& title, const std::string& message, const std::string& negative,
                   const std::string& positive, const std::string& url) override;
    void initAdmob(const std::string& appId) override;
    void createAdmobBanner(int bannerId, const std::string& adUnit, float x, float y, float width, float height,
                           float visibleWidth, float visibleHeight, float frameWidth, float frameHeight,
                           bool flag) override;
    void showAdmobBanner(int bannerId) override;
    void hideAdmobBanner(int bannerId) override;
    void createAdmobInterstitial(const std::string& adUnit, bool flag) override;
    void showAdmobInterstitial(const std::string& adUnit, bool forced) override;
    void createAdmobVideo(const std::string& adUnit) override;
    bool isAdmobVideoReady() override;
    void showAdmobVideo() override;
    void initAdGeneration() override;
    void createAdGenerationBanner(int bannerId, const std::string& locationId, float x, float y, float width,
                                  float height, float visibleWidth, float visibleHeight, float frameWidth,
                                  float frameHeight, bool flag) override;
    void showAdGenerationBanner(int bannerId) override;
    void hideAdGenerationBanner(int bannerId) override;
    void createYomobVideo(const std::string& sceneId) override;
    bool isYomobVideoReady() override;
    void showYomobVideo() override;
    void showAIDDialog() override;
    void initImobile(const std::string& publisherId, const std::string& mediaId) override;
    void createImobile(const std::string& spotId, bool flag) override;
    void showImobile(const std::string& spotId, bool forced) override;
    void initAdfurikun() override;
    void createAdfurikunInterstitial(const std::string& appId, bool flag) override;
    void showAdfurikunInterstitial(const std::string& appId, bool forced) override;
    void createAdfurikunVideo(const std::string& appId) override;
    bool isAdfurikunVideoReady() override;
    void showAdfurikunVideo() override;

    void initWebView() override;
    void hideWebView() override;
    bool isWebViewVisible() override;
    void openUrl(const std::string& url, bool inApp) override;
    void preLoadUrl(const std::string& url) override;
    bool isUrlPreLoaded() override;
    void showPreLoadedUrl() override;
    jobject getJavaInstance() override;

    // The player's N key.
    void listNotifications();
    // A short line on screen for NOTE_SECONDS (a newer one replaces it), as the Java side's own
    // screens would show that something happened; logged too.
    void showNote(const std::string& text);
    // The installed stand-in's note; only logged when none is installed.
    static void note(const std::string& text);

    const NotificationBook& notifications() const { return notifications_; }
    AdStandIn& ads() { return *ads_; }
    engine::Node* overlay() const { return overlay_.root(); }
    bool isLoadingIndicatorShown() const { return spinner_ != nullptr; }
    engine::WebView* webView() const { return webView_.get(); }
    // The folder the last share was written to; empty before any or after a failed one.
    const std::string& lastShareFolder() const { return lastShareFolder_; }

private:
    void share(const std::string& target);
    void reportShare(bool success);

    Options options_;
    StandInOverlay overlay_;
    std::unique_ptr<AdStandIn> ads_;
    NotificationBook notifications_;
    ShareInfo shareInfo_;
    std::string lastShareFolder_;
    engine::Node* spinner_ = nullptr;
    engine::Node* notificationList_ = nullptr;
    engine::Node* note_ = nullptr;
    engine::RefPtr<engine::WebView> webView_;
    std::string preloadedUrl_;
    std::shared_ptr<bool> alive_;
};
