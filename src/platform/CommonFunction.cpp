/*
 * Turns C++ calls into calls on the Java singleton and holds the targets for the events that come
 * back. Most outgoing operations pick a method name and a JNI signature and go through callVoid,
 * callBoolean or callString, which fetch the environment and the singleton for that one call.
 * Incoming events arrive from BridgeNatives through the deliver methods, which read the callbacks
 * stored by the setters. Set callbacks on the main thread, where deliveries read them, as the
 * fields have no lock. Nothing about banners, videos or pages is remembered here; ids and flags
 * are passed through to Java.
 */
#include "platform/CommonFunction.h"

#include "engine/core/ProcessState.h"
#include "platform/BridgeNatives.h"
#include "platform/JniCall.h"
#include "platform/JniEnvironment.h"

#include <utility>

namespace {

constexpr const char* kJavaClass = "com/velmora/gameengine/CommonFunction";
constexpr const char* kGetInstanceSignature = "()Lcom/velmora/gameengine/CommonFunction;";

// JNI descriptors: the parentheses hold the argument types in order, and the return type follows.
// The arguments passed along with a descriptor must match it in number, order and type, since the
// call wrappers below forward both without comparing them.
constexpr const char* kVoid = "()V";
constexpr const char* kBoolean = "()Z";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";
constexpr const char* kTextFlag = "(Ljava/lang/String;Z)V";
constexpr const char* kBannerId = "(I)V";
// Reads as banner id, ad unit or location id, eight floats (x, y, width, height, visible width,
// visible height, frame width, frame height) and one flag. Both banner creators depend on this
// order.
constexpr const char* kBanner = "(ILjava/lang/String;FFFFFFFFZ)V";

// Returns a reference to the slot, so getInstance reads and setInstance writes the same pointer.
// The pointer is not owned: an installed object must live for as long as it is in place, and it is
// not deleted here.
CommonFunction*& replacement() {
    static CommonFunction* installed = nullptr;
    // Constructed once, on the first call. The registered action empties the slot, after which
    // getInstance returns the real bridge again.
    static const engine::ProcessState::Registration registration(
        "CommonFunction replacement", engine::ResetRegistry::Level::Application, [] { installed = nullptr; });
    return installed;
}

} // namespace

// The replacement is checked on each call and before the real bridge is created, so the real one
// is not built while a replacement is in place. A reference kept across setInstance goes on
// pointing to the earlier object.
CommonFunction& CommonFunction::getInstance() {
    if (replacement() != nullptr) {
        return *replacement();
    }
    // Static, so the reset lambda below can use it without a capture. Created with new, so no
    // destructor runs at process exit while another static object or thread may still call it.
    static CommonFunction* const instance = new CommonFunction();
    // The bridge holds nothing but the callbacks.
    static const engine::ProcessState::Registration registration("CommonFunction",
                                                                 engine::ResetRegistry::Level::Application, [] {
                                                                     // The reset drops the targets but does not
                                                                     // unregister the natives, so a later Java event
                                                                     // still arrives, finds an empty target and does
                                                                     // nothing.
                                                                     instance->commonCallback_ = nullptr;
                                                                     instance->interstitialCallbacks_ = {};
                                                                     instance->videoCallbacks_ = {};
                                                                     instance->nativeAdCallback_ = nullptr;
                                                                 });
    return *instance;
}

void CommonFunction::setInstance(CommonFunction* replacement) {
    ::replacement() = replacement;
}

// Sends one call to the Java singleton. The local reference from getJavaInstance goes into a
// JniLocalRef, because on a thread that does not return to Java such references would otherwise
// pile up, one per call. The environment is looked up each time, as a JNIEnv belongs to a single
// thread.
template <typename... Args>
void CommonFunction::callVoid(const char* name, const char* signature, const Args&... args) {
    JNIEnv* env = JniEnvironment::current();
    const JniLocalRef<jobject> target(env, getJavaInstance());
    JniCall::callVoid(env, target.get(), kJavaClass, name, signature, args...);
}

// Works as callVoid does, but hands the fallback on to JniCall together with the target, which is
// not checked for null here. The caller of an operation cannot tell the fallback from a real
// answer, so choose the value that does less harm when Java is out of reach.
template <typename... Args>
bool CommonFunction::callBoolean(bool fallback, const char* name, const char* signature, const Args&... args) {
    JNIEnv* env = JniEnvironment::current();
    const JniLocalRef<jobject> target(env, getJavaInstance());
    return JniCall::callBoolean(env, target.get(), kJavaClass, name, signature, fallback, args...);
}

// An empty result can mean either an empty Java text or a call that failed.
template <typename... Args>
std::string CommonFunction::callString(const char* name, const char* signature, const Args&... args) {
    JNIEnv* env = JniEnvironment::current();
    const JniLocalRef<jobject> target(env, getJavaInstance());
    return JniCall::callString(env, target.get(), kJavaClass, name, signature, args...);
}

std::string CommonFunction::getPackageName() {
    return callString("getPackageName", kText);
}

std::string CommonFunction::getPackageVersion() {
    return callString("getPackageVersion", kText);
}

std::string CommonFunction::getOSVersion() {
    return callString("getOSVersion", kText);
}

std::string CommonFunction::getModelName() {
    return callString("getModelName", kText);
}

std::string CommonFunction::getIDFA() {
    return {};
}

// Repeats the wrappers' steps because none of them returns a long. The last argument, 0, is the
// fallback, so treat 0 as an unknown time: subtracting a saved time of 1700000000 from it gives
// -1700000000, which is no elapsed time.
int64_t CommonFunction::getCurrentTime() {
    JNIEnv* env = JniEnvironment::current();
    const JniLocalRef<jobject> target(env, getJavaInstance());
    return JniCall::callLong(env, target.get(), kJavaClass, "getCurrentTime", "()J", 0);
}

// False covers both an app that is absent and a Java side that could not be asked.
bool CommonFunction::isAppInstalled(const std::string& packageName) {
    return callBoolean(false, "isAppInstalled", "(Ljava/lang/String;)Z", packageName);
}

bool CommonFunction::isTablet() {
    return callBoolean(false, "isTablet", kBoolean);
}

void CommonFunction::initLoadingIndicator() {
    callVoid("initLoadingIndicator", kVoid);
}

void CommonFunction::showLoadingIndicator(const std::string& message) {
    callVoid("showLoadingIndicator", kTextArg, message);
}

void CommonFunction::hideLoadingIndicator() {
    callVoid("hideLoadingIndicator", kVoid);
}

bool CommonFunction::isGoogleApiAvailable() {
    return callBoolean(false, "isGoogleApiAvailable", kBoolean);
}

bool CommonFunction::isChinaRelease() {
    return callBoolean(false, "isChinaRelease", kBoolean);
}

// Stores before registering, so an event that arrives right after the binding already finds its
// target. Calling this again replaces the target and binds the same function once more, which also
// gives a group that stayed unbound in onLoad another try. The result of the registration is
// ignored, so the callback stays stored even if binding fails.
void CommonFunction::setCommonCallback(CommonCallback callback) {
    commonCallback_ = std::move(callback);
    BridgeNatives::registerCommonCallback();
}

// With true as the fallback, a failed call looks the same as a granted permission.
bool CommonFunction::checkNotificationsPermission() {
    return callBoolean(true, "checkNotificationsPermission", kBoolean);
}

void CommonFunction::grantNotificationsPermission() {}

bool CommonFunction::registerNotifications() {
    return callBoolean(true, "registerNotifications", kBoolean);
}

void CommonFunction::unregisterNotifications() {
    callVoid("unregisterNotifications", kVoid);
}

// The descriptor takes two strings, two ints, a boolean and an int. For example, ("Hi", "daily",
// 60, 0, true, 1440) fills them as delay 60 minutes, second 0, repeat on and an interval of 1440
// minutes, which is one day.
void CommonFunction::scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes,
                                          int second, bool repeat, int repeatIntervalMinutes) {
    callVoid("scheduleNotification", "(Ljava/lang/String;Ljava/lang/String;IIZI)V", message, identifier, delayMinutes,
             second, repeat, repeatIntervalMinutes);
}

bool CommonFunction::isNotificationScheduled(const std::string& identifier) {
    return callBoolean(false, "isNotificationScheduled", "(Ljava/lang/String;)Z", identifier);
}

std::string CommonFunction::getScheduledNotifications() {
    return callString("getScheduledNotifications", kText);
}

void CommonFunction::cancelNotification(const std::string& identifier) {
    callVoid("cancelNotification", kTextArg, identifier);
}

void CommonFunction::cancelAllNotifications() {
    callVoid("cancelAllNotifications", kVoid);
}

void CommonFunction::initGameShare() {
    callVoid("initGameShare", kVoid);
}

// All four arguments are strings, so two swapped ones would still compile and match the
// descriptor. Keep the order title, text, url, image path.
void CommonFunction::setGameShareInfo(const std::string& title, const std::string& text, const std::string& url,
                                      const std::string& imagePath) {
    callVoid("setGameShareInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", title,
             text, url, imagePath);
}

void CommonFunction::showGameShare() {
    callVoid("showGameShare", kVoid);
}

void CommonFunction::showGameShareMail(const std::string& recipient) {
    callVoid("showGameShareMail", kTextArg, recipient);
}

void CommonFunction::showGameShareTwitter() {
    callVoid("showGameShareTwitter", kVoid);
}

void CommonFunction::showGameShareFacebook() {
    callVoid("showGameShareFacebook", kVoid);
}

void CommonFunction::showGameShareLine() {
    callVoid("showGameShareLine", kVoid);
}

void CommonFunction::showGameShareInstagram() {
    callVoid("showGameShareInstagram", kVoid);
}

void CommonFunction::showGameShareWeibo() {
    callVoid("showGameShareWeibo", kVoid);
}

void CommonFunction::pauseAdsLoading() {
    callVoid("pauseAdsLoading", kVoid);
}

void CommonFunction::resumeAdsLoading() {
    callVoid("resumeAdsLoading", kVoid);
}

void CommonFunction::initAmazon(const std::string& appKey, bool testing) {
    callVoid("initAmazon", kTextFlag, appKey, testing);
}

void CommonFunction::showAmazon() {
    callVoid("showAmazon", kVoid);
}

void CommonFunction::hideAmazon() {
    callVoid("hideAmazon", kVoid);
}

void CommonFunction::showAmazonDialog() {
    callVoid("showAmazonDialog", kVoid);
}

// showAlert is virtual, so a subclass that overrides only showAlert receives these calls too.
void CommonFunction::showDialogAds(const std::string& title, const std::string& message, const std::string& negative,
                                   const std::string& positive, const std::string& url) {
    showAlert(title, message, negative, positive, url);
}

void CommonFunction::showAlert(const std::string& title, const std::string& message, const std::string& negative,
                               const std::string& positive, const std::string& url) {
    callVoid("showDialogAds",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", title,
             message, negative, positive, url);
}

void CommonFunction::initAdmob(const std::string& appId) {
    callVoid("initAdmob", kTextArg, appId);
}

// Sends both the visible size and the frame size because x, y, width and height are not scaled
// here. With a visible width of 640 and a frame width of 1280, one design unit spans two pixels,
// so x = 100 lies 200 pixels from the left.
void CommonFunction::createAdmobBanner(int bannerId, const std::string& adUnit, float x, float y, float width,
                                       float height, float visibleWidth, float visibleHeight, float frameWidth,
                                       float frameHeight, bool flag) {
    callVoid("createAdmobBanner", kBanner, bannerId, adUnit, x, y, width, height, visibleWidth, visibleHeight,
             frameWidth, frameHeight, flag);
}

void CommonFunction::showAdmobBanner(int bannerId) {
    callVoid("showAdmobBanner", kBannerId, bannerId);
}

void CommonFunction::hideAdmobBanner(int bannerId) {
    callVoid("hideAdmobBanner", kBannerId, bannerId);
}

void CommonFunction::createAdmobInterstitial(const std::string& adUnit, bool flag) {
    callVoid("createAdmobInterstitial", kTextFlag, adUnit, flag);
}

void CommonFunction::showAdmobInterstitial(const std::string& adUnit, bool forced) {
    callVoid("showAdmobInterstitial", kTextFlag, adUnit, forced);
}

void CommonFunction::createAdmobVideo(const std::string& adUnit) {
    callVoid("createAdmobVideo", kTextArg, adUnit);
}

// Java is asked each time and nothing is cached. showAdmobVideo does not check this itself, so a
// caller that needs a loaded video has to ask first.
bool CommonFunction::isAdmobVideoReady() {
    return callBoolean(false, "isAdmobVideoReady", kBoolean);
}

void CommonFunction::showAdmobVideo() {
    callVoid("showAdmobVideo", kVoid);
}

void CommonFunction::createAdmobNative(const std::string&) {}

void CommonFunction::setAdsAdmobNativeCallback(NativeAdCallback callback) {
    nativeAdCallback_ = std::move(callback);
}

void CommonFunction::initAdGeneration() {
    callVoid("initAdGeneration", kVoid);
}

// Shares the descriptor of the other banner creator, with the location id in the ad unit's place.
// The id is not recorded here, so show and hide need the same bannerId again.
void CommonFunction::createAdGenerationBanner(int bannerId, const std::string& locationId, float x, float y,
                                              float width, float height, float visibleWidth, float visibleHeight,
                                              float frameWidth, float frameHeight, bool flag) {
    callVoid("createAdGenerationBanner", kBanner, bannerId, locationId, x, y, width, height, visibleWidth,
             visibleHeight, frameWidth, frameHeight, flag);
}

void CommonFunction::showAdGenerationBanner(int bannerId) {
    callVoid("showAdGenerationBanner", kBannerId, bannerId);
}

void CommonFunction::hideAdGenerationBanner(int bannerId) {
    callVoid("hideAdGenerationBanner", kBannerId, bannerId);
}

void CommonFunction::initYomob(const std::string& appId) {
    callVoid("initYomob", kTextArg, appId);
}

void CommonFunction::createYomobVideo(const std::string& sceneId) {
    callVoid("createYomobVideo", kTextArg, sceneId);
}

bool CommonFunction::isYomobVideoReady() {
    return callBoolean(false, "isYomobVideoReady", kBoolean);
}

void CommonFunction::showYomobVideo() {
    callVoid("showYomobVideo", kVoid);
}

void CommonFunction::showYomobTestView() {
    callVoid("showYomobTestView", kVoid);
}

void CommonFunction::initAID(const std::string& mediaCode) {
    callVoid("initAID", kTextArg, mediaCode);
}

void CommonFunction::startAIDLoading() {
    callVoid("startAIDLoading", kVoid);
}

void CommonFunction::stopAIDLoading() {
    callVoid("stopAIDLoading", kVoid);
}

void CommonFunction::showAIDDialog() {
    callVoid("showAIDDialog", kVoid);
}

void CommonFunction::initNend() {
    callVoid("initNend", kVoid);
}

void CommonFunction::createNendInterstitial(const std::string& apiKey, const std::string& spotId) {
    callVoid("createNendInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V", apiKey, spotId);
}

void CommonFunction::showNendInterstitial() {
    callVoid("showNendInterstitial", kVoid);
}

// The four strings are told apart only by position: the fallback spot id comes last, after the
// user id and just before the flag.
void CommonFunction::createNendInterstitialVideo(const std::string& apiKey, const std::string& spotId,
                                                 const std::string& userId, const std::string& fallbackSpotId,
                                                 bool flag) {
    callVoid("createNendInterstitialVideo",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V", apiKey, spotId, userId,
             fallbackSpotId, flag);
}

void CommonFunction::showNendInterstitialVideo(const std::string& spotId, bool forced) {
    callVoid("showNendInterstitialVideo", kTextFlag, spotId, forced);
}

void CommonFunction::createNendFullBoard(const std::string& apiKey, const std::string& spotId, bool flag) {
    callVoid("createNendFullBoard", "(Ljava/lang/String;Ljava/lang/String;Z)V", apiKey, spotId, flag);
}

void CommonFunction::showNendFullBoard(const std::string& spotId, bool forced) {
    callVoid("showNendFullBoard", kTextFlag, spotId, forced);
}

void CommonFunction::initImobile(const std::string& publisherId, const std::string& mediaId) {
    callVoid("initImobile", "(Ljava/lang/String;Ljava/lang/String;)V", publisherId, mediaId);
}

void CommonFunction::createImobile(const std::string& spotId, bool flag) {
    callVoid("createImobile", kTextFlag, spotId, flag);
}

void CommonFunction::showImobile(const std::string& spotId, bool forced) {
    callVoid("showImobile", kTextFlag, spotId, forced);
}

// Replaces all five targets at once, so an empty argument clears the target for that event. The
// natives do not say which ad network raised an event, so this one set serves every interstitial
// and the latest call wins.
void CommonFunction::setAdsInterstitialCallback(AdsCallback ready, AdsCallback started, AdsCallback reward,
                                                AdsCallback closed, AdsCallback failed) {
    // The values fill AdsCallbacks in its declaration order. All five have the same type, so
    // reordering the struct's fields without changing this list would compile and send events to
    // the wrong targets.
    interstitialCallbacks_ = {std::move(ready), std::move(started), std::move(reward), std::move(closed),
                              std::move(failed)};
    BridgeNatives::registerAdsInterstitial();
}

void CommonFunction::initAdfurikun() {
    callVoid("initAdfurikun", kVoid);
}

void CommonFunction::createAdfurikunInterstitial(const std::string& appId, bool flag) {
    callVoid("createAdfurikunInterstitial", kTextFlag, appId, flag);
}

void CommonFunction::showAdfurikunInterstitial(const std::string& appId, bool forced) {
    callVoid("showAdfurikunInterstitial", kTextFlag, appId, forced);
}

void CommonFunction::createAdfurikunVideo(const std::string& appId) {
    callVoid("createAdfurikunVideo", kTextArg, appId);
}

bool CommonFunction::isAdfurikunVideoReady() {
    return callBoolean(false, "isAdfurikunVideoReady", kBoolean);
}

void CommonFunction::showAdfurikunVideo() {
    callVoid("showAdfurikunVideo", kVoid);
}

// Takes neither an id nor a flag, so it cannot use the banner descriptor. Show and hide have no id
// either, which leaves no way to choose between several of these videos.
void CommonFunction::createAdfurikunNativeVideo(const std::string& appId, float x, float y, float width, float height,
                                                float visibleWidth, float visibleHeight, float frameWidth,
                                                float frameHeight) {
    callVoid("createAdfurikunNativeVideo", "(Ljava/lang/String;FFFFFFFF)V", appId, x, y, width, height, visibleWidth,
             visibleHeight, frameWidth, frameHeight);
}

void CommonFunction::showAdfurikunNativeVideo() {
    callVoid("showAdfurikunNativeVideo", kVoid);
}

void CommonFunction::hideAdfurikunNativeVideo() {
    callVoid("hideAdfurikunNativeVideo", kVoid);
}

// Kept apart from the interstitial targets, so setting one group leaves the other as it was. As
// there, the targets are stored before the natives are bound, and the order of the list must
// follow the struct.
void CommonFunction::setAdsVideoCallback(AdsCallback ready, AdsCallback started, AdsCallback reward, AdsCallback closed,
                                         AdsCallback failed) {
    videoCallbacks_ = {std::move(ready), std::move(started), std::move(reward), std::move(closed), std::move(failed)};
    BridgeNatives::registerAdsVideo();
}

void CommonFunction::initWebView() {
    callVoid("initWebView", kVoid);
}

void CommonFunction::hideWebView() {
    callVoid("hideWebView", kVoid);
}

bool CommonFunction::isWebViewVisible() {
    return callBoolean(false, "isWebViewVisible", kBoolean);
}

void CommonFunction::openUrl(const std::string& url, bool inApp) {
    callVoid("openUrl", kTextFlag, url, inApp);
}

void CommonFunction::preLoadUrl(const std::string& url) {
    callVoid("preLoadUrl", kTextArg, url);
}

// False can mean that the page is not ready or that the call failed. No callback reports the end
// of a preload here, so callers find out by asking again.
bool CommonFunction::isUrlPreLoaded() {
    return callBoolean(false, "isUrlPreLoaded", kBoolean);
}

void CommonFunction::showPreLoadedUrl() {
    callVoid("showPreLoadedUrl", kVoid);
}

// Fetched anew for each operation and not cached, because a JNI local reference is valid only on
// the thread that obtained it. Being virtual, it also lets a subclass supply another target for
// the inherited operations.
jobject CommonFunction::getJavaInstance() {
    return JniCall::callStaticObject(JniEnvironment::current(), kJavaClass, "getInstance", kGetInstanceSignature);
}

void CommonFunction::deliverCommonCallback(const std::string& key, const std::string& value) const {
    // A copy, so a target that replaces the callbacks does not destroy itself while it runs.
    const CommonCallback callback = commonCallback_;
    // Calling an empty std::function throws std::bad_function_call, so an event without a target
    // has to be dropped here.
    if (callback) {
        callback(key, value);
    }
}

void CommonFunction::deliverAdsInterstitial(AdsEvent event) const {
    interstitialCallbacks_.deliver(event);
}

void CommonFunction::deliverAdsVideo(AdsEvent event) const {
    videoCallbacks_.deliver(event);
}

// Picks the target that belongs to the event, copies it and runs the copy. Interstitial and video
// events share this code and differ only in the AdsCallbacks object it is called on.
void CommonFunction::AdsCallbacks::deliver(AdsEvent event) const {
    const AdsCallback* target = nullptr;
    // Without a default case, compilers can warn when a new AdsEvent value is not handled. A value
    // that matches no case leaves target null and ends as an empty callback.
    switch (event) {
    case AdsEvent::Ready:
        target = &ready;
        break;
    case AdsEvent::Started:
        target = &started;
        break;
    case AdsEvent::Reward:
        target = &reward;
        break;
    case AdsEvent::Closed:
        target = &closed;
        break;
    case AdsEvent::Failed:
        target = &failed;
        break;
    }
    // Copied for the same reason as in deliverCommonCallback: a closed target, for instance, may
    // call setAdsInterstitialCallback and overwrite the very function object that is running.
    const AdsCallback callback = target != nullptr ? *target : AdsCallback();
    if (callback) {
        callback();
    }
}
