#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>

// The native side's one door to the app's Java part, the class "com/velmora/gameengine/CommonFunction":
// each operation calls the Java method of the same name on the Java singleton. When the Java side
// cannot be reached (no VM, class, singleton or method, or the method throws) an operation does nothing
// and returns its default: the empty text, false, 0, or true for the two notification queries marked.
// Process-wide and never destroyed; operations are virtual so that a test can put a recording
// subclass in its place (setInstance).
class CommonFunction {
public:
    using CommonCallback = std::function<void(const std::string& key, const std::string& value)>;
    using AdsCallback = std::function<void()>;
    using NativeAdCallback =
        std::function<void(const std::string& title, const std::string& text, const std::string& iconUrl,
                           const std::string& imageUrl, const std::string& callToAction)>;

    static CommonFunction& getInstance();
    // Puts a subclass in place of the real bridge (tests); nullptr restores the real one.
    static void setInstance(CommonFunction* replacement);

    virtual std::string getPackageName();
    virtual std::string getPackageVersion();
    virtual std::string getOSVersion();
    virtual std::string getModelName();
    // Always empty on this platform.
    virtual std::string getIDFA();
    // Seconds since the epoch on the device clock.
    virtual int64_t getCurrentTime();
    virtual bool isAppInstalled(const std::string& packageName);
    virtual bool isTablet();
    virtual void initLoadingIndicator();
    virtual void showLoadingIndicator(const std::string& message);
    virtual void hideLoadingIndicator();
    virtual bool isGoogleApiAvailable();
    virtual bool isChinaRelease();
    // Target of the Java side's onCommonCallback(key, value); stored, then the native is registered.
    virtual void setCommonCallback(CommonCallback callback);
    // Defaults to true.
    virtual bool checkNotificationsPermission();
    // Nothing to grant on this platform.
    virtual void grantNotificationsPermission();
    // Defaults to true.
    virtual bool registerNotifications();
    virtual void unregisterNotifications();
    virtual void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes,
                                      int second, bool repeat, int repeatIntervalMinutes);
    virtual bool isNotificationScheduled(const std::string& identifier);
    virtual std::string getScheduledNotifications();
    virtual void cancelNotification(const std::string& identifier);
    virtual void cancelAllNotifications();
    virtual void initGameShare();
    virtual void setGameShareInfo(const std::string& title, const std::string& text, const std::string& url,
                                  const std::string& imagePath);
    virtual void showGameShare();
    virtual void showGameShareMail(const std::string& recipient);
    virtual void showGameShareTwitter();
    virtual void showGameShareFacebook();
    virtual void showGameShareLine();
    virtual void showGameShareInstagram();
    virtual void showGameShareWeibo();
    virtual void pauseAdsLoading();
    virtual void resumeAdsLoading();
    virtual void initAmazon(const std::string& appKey, bool testing);
    virtual void showAmazon();
    virtual void hideAmazon();
    virtual void showAmazonDialog();
    // Forwards its five texts to showAlert.
    virtual void showDialogAds(const std::string& title, const std::string& message, const std::string& negative,
                               const std::string& positive, const std::string& url);
    // A dialog with two buttons, the positive one leading to url (Java method "showDialogAds").
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& negative,
                           const std::string& positive, const std::string& url);
    virtual void initAdmob(const std::string& appId);
    // Position and size in design units from the lower left; the visible size (design units) and the
    // frame size (pixels) let the Java side convert. The flag is the Java side's to interpret.
    virtual void createAdmobBanner(int bannerId, const std::string& adUnit, float x, float y, float width, float height,
                                   float visibleWidth, float visibleHeight, float frameWidth, float frameHeight,
                                   bool flag);
    virtual void showAdmobBanner(int bannerId);
    virtual void hideAdmobBanner(int bannerId);
    virtual void createAdmobInterstitial(const std::string& adUnit, bool flag);
    virtual void showAdmobInterstitial(const std::string& adUnit, bool forced);
    virtual void createAdmobVideo(const std::string& adUnit);
    virtual bool isAdmobVideoReady();
    virtual void showAdmobVideo();
    // No Java call on this platform.
    virtual void createAdmobNative(const std::string& adUnit);
    // Stored only; nothing invokes it.
    virtual void setAdsAdmobNativeCallback(NativeAdCallback callback);
    virtual void initAdGeneration();
    virtual void createAdGenerationBanner(int bannerId, const std::string& locationId, float x, float y, float width,
                                          float height, float visibleWidth, float visibleHeight, float frameWidth,
                                          float frameHeight, bool flag);
    virtual void showAdGenerationBanner(int bannerId);
    virtual void hideAdGenerationBanner(int bannerId);
    virtual void initYomob(const std::string& appId);
    virtual void createYomobVideo(const std::string& sceneId);
    virtual bool isYomobVideoReady();
    virtual void showYomobVideo();
    virtual void showYomobTestView();
    virtual void initAID(const std::string& mediaCode);
    virtual void startAIDLoading();
    virtual void stopAIDLoading();
    virtual void showAIDDialog();
    virtual void initNend();
    virtual void createNendInterstitial(const std::string& apiKey, const std::string& spotId);
    virtual void showNendInterstitial();
    virtual void createNendInterstitialVideo(const std::string& apiKey, const std::string& spotId,
                                             const std::string& userId, const std::string& fallbackSpotId, bool flag);
    virtual void showNendInterstitialVideo(const std::string& spotId, bool forced);
    virtual void createNendFullBoard(const std::string& apiKey, const std::string& spotId, bool flag);
    virtual void showNendFullBoard(const std::string& spotId, bool forced);
    virtual void initImobile(const std::string& publisherId, const std::string& mediaId);
    virtual void createImobile(const std::string& spotId, bool flag);
    virtual void showImobile(const std::string& spotId, bool forced);
    // Targets of the five onAdsInterstitial* natives; stored, then the natives are registered.
    virtual void setAdsInterstitialCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                            AdsCallback closed, AdsCallback failed);
    virtual void initAdfurikun();
    virtual void createAdfurikunInterstitial(const std::string& appId, bool flag);
    virtual void showAdfurikunInterstitial(const std::string& appId, bool forced);
    virtual void createAdfurikunVideo(const std::string& appId);
    virtual bool isAdfurikunVideoReady();
    virtual void showAdfurikunVideo();
    virtual void createAdfurikunNativeVideo(const std::string& appId, float x, float y, float width, float height,
                                            float visibleWidth, float visibleHeight, float frameWidth,
                                            float frameHeight);
    virtual void showAdfurikunNativeVideo();
    virtual void hideAdfurikunNativeVideo();
    // Targets of the five onAdsVideo* natives; stored, then the natives are registered.
    virtual void setAdsVideoCallback(AdsCallback ready, AdsCallback started, AdsCallback reward, AdsCallback closed,
                                     AdsCallback failed);
    virtual void initWebView();
    virtual void hideWebView();
    virtual bool isWebViewVisible();
    virtual void openUrl(const std::string& url, bool inApp);
    virtual void preLoadUrl(const std::string& url);
    virtual bool isUrlPreLoaded();
    virtual void showPreLoadedUrl();
    // The Java singleton as a local reference the caller deletes, or nullptr.
    virtual jobject getJavaInstance();

    // What the natives deliver, on the main thread. An empty target does nothing.
    enum class AdsEvent { Ready, Started, Reward, Closed, Failed };
    void deliverCommonCallback(const std::string& key, const std::string& value) const;
    void deliverAdsInterstitial(AdsEvent event) const;
    void deliverAdsVideo(AdsEvent event) const;

protected:
    CommonFunction() = default;
    ~CommonFunction() = default;
    CommonFunction(const CommonFunction&) = delete;
    CommonFunction& operator=(const CommonFunction&) = delete;

private:
    struct AdsCallbacks {
        AdsCallback ready;
        AdsCallback started;
        AdsCallback reward;
        AdsCallback closed;
        AdsCallback failed;

        void deliver(AdsEvent event) const;
    };

    template <typename... Args> void callVoid(const char* name, const char* signature, const Args&... args);
    template <typename... Args>
    bool callBoolean(bool fallback, const char* name, const char* signature, const Args&... args);
    template <typename... Args> std::string callString(const char* name, const char* signature, const Args&... args);

    CommonCallback commonCallback_;
    AdsCallbacks interstitialCallbacks_;
    AdsCallbacks videoCallbacks_;
    NativeAdCallback nativeAdCallback_;
};
