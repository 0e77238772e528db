/*
 * Bridge calls are mostly passed on: ad calls to one AdStandIn under a network label,
 * notifications to a book in memory, and pages, panels and the quit dialog to nodes on one shared
 * overlay. install() creates the single instance and hands it to CommonFunction, and the
 * destructor takes it off again. Closures that may run after destruction, such as queued reports
 * and timed node actions, hold the shared alive_ flag and test it before touching a member. The
 * spinner, list and note belong to the node tree and are remembered here by plain pointers, which
 * have to be cleared when their node goes.
 */
#include "desktop/standin/DesktopJavaSide.h"

#include "desktop/standin/QuitDialog.h"

#include "platform/UrlEncoding.h"

#include "engine/core/Actions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FilledRect.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/MessageBox.h"
#include "engine/core/ProcessState.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/WebView.h"

#include <sys/utsname.h>

#include <chrono>
#include <ctime>

namespace {

constexpr const char* kTag = "java-side";
constexpr const char* kFont = "sans-serif";
// Stacking order on the overlay, from the web page at the bottom to notes at the top, so that a
// note stays readable even over an open quit dialog.
constexpr int kWebViewZ = 5;
constexpr int kSpinnerZ = 20;
constexpr int kNotificationListZ = 30;
constexpr int kQuitDialogZ = 40;
constexpr int kNoteZ = 50;
constexpr float kSpinnerTurnSeconds = 1.0f;
constexpr engine::Color4B kPanelColor{20, 20, 30, 210};
constexpr engine::Color4B kSpinnerColor{255, 255, 255, 255};
constexpr engine::Color4B kTextColor{255, 255, 255, 255};

std::unique_ptr<DesktopJavaSide>& installed() {
    static std::unique_ptr<DesktopJavaSide> standIn;
    static const engine::ProcessState::Registration registration(
        "DesktopJavaSide", engine::ResetRegistry::Level::Application, [] { standIn.reset(); });
    return standIn;
}

utsname machine() {
    utsname name{};
    // After a failure the struct is zeroed again, so its fields read as empty strings instead of
    // half-filled ones.
    if (uname(&name) != 0) {
        name = utsname{};
    }
    return name;
}

// A dark rounded-off panel with lines of text, centred on the visible area's point (x, y).
engine::Node* panel(const std::string& text, const engine::Size& size, float x, float y) {
    // The box is placed by its lower left corner, hence the half sizes: a panel 240 wide centred
    // on x 360 starts at x 240. The caller still has to name it and add it to the overlay.
    engine::FilledRect* box = engine::FilledRect::create(size, kPanelColor);
    box->setPosition(x - size.width / 2, y - size.height / 2);
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 22, {size.width - 20, size.height - 20},
                                                        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // Long text, such as a full notification list, is scaled down to fit the label, which is 20
    // units smaller than the box each way.
    label->setOverflow(engine::Label::Overflow::Shrink);
    label->setTextColor(kTextColor);
    // showLoadingIndicator() finds the label by this name in order to move it.
    label->setName("text");
    label->setPosition(size.width / 2, size.height / 2);
    box->addChild(label);
    return box;
}

} // namespace

// The ads are made in the body because they draw on the overlay's root. overlay_ is declared
// before ads_, so it is destroyed after it and the root outlasts the ads. Events of a video and of
// other kinds of ad go to separate deliver methods.
DesktopJavaSide::DesktopJavaSide(const Options& options) : options_(options), alive_(std::make_shared<bool>(true)) {
    ads_ = std::make_unique<AdStandIn>(options.ads, overlay_.root(), [this](AdStandIn::Kind kind, AdsEvent event) {
        if (kind == AdStandIn::Kind::Video) {
            deliverAdsVideo(event);
        } else {
            deliverAdsInterstitial(event);
        }
    });
}

DesktopJavaSide::~DesktopJavaSide() {
    *alive_ = false;
    // The bridge is reset only if it still points here, so destroying one instance cannot unhook
    // another that was set since.
    if (CommonFunction* current = &CommonFunction::getInstance(); current == this) {
        CommonFunction::setInstance(nullptr);
    }
}

// The old instance goes first; otherwise it would live until the assignment below, with two
// overlays existing at once. References from an earlier install() dangle after this call.
DesktopJavaSide& DesktopJavaSide::install(const Options& options) {
    uninstall();
    installed() = std::make_unique<DesktopJavaSide>(options);
    CommonFunction::setInstance(installed().get());
    return *installed();
}

// Does nothing when none is installed.
void DesktopJavaSide::uninstall() {
    installed().reset();
}

std::string DesktopJavaSide::getPackageName() {
    return options_.packageName;
}

std::string DesktopJavaSide::getPackageVersion() {
    return options_.packageVersion;
}

std::string DesktopJavaSide::getOSVersion() {
    const utsname name = machine();
    return std::string(name.sysname) + " " + name.release;
}

std::string DesktopJavaSide::getModelName() {
    return "Desktop " + std::string(machine().machine);
}

// Whole seconds since the epoch, from the wall clock, so the value can jump when the system time
// is changed.
int64_t DesktopJavaSide::getCurrentTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool DesktopJavaSide::isAppInstalled(const std::string&) {
    return false;
}

bool DesktopJavaSide::isTablet() {
    return false;
}

void DesktopJavaSide::initLoadingIndicator() {}

// Any spinner already up is removed first, so repeated calls leave one panel with the latest
// message and one hideLoadingIndicator() is enough.
void DesktopJavaSide::showLoadingIndicator(const std::string& message) {
    hideLoadingIndicator();
    const engine::Rect area = StandInOverlay::visibleArea();
    engine::Node* indicator = panel(message, {240, 200}, area.getMidX(), area.getMidY());
    indicator->setName("loading_indicator");
    auto* label = indicator->getChildByName("text");
    // panel() centres the label at height 100 of 200; it moves down to 40 to leave room for the
    // bar at 130.
    label->setPositionY(40);
    engine::FilledRect* bar = engine::FilledRect::create({60, 10}, kSpinnerColor);
    // The anchor in the middle makes the bar turn about its own centre instead of swinging round a
    // corner.
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(120, 130);
    bar->runAction(engine::repeatForever(engine::rotateBy(kSpinnerTurnSeconds, 360)));
    indicator->addChild(bar);
    overlay_.root()->addChild(indicator, kSpinnerZ);
    spinner_ = indicator;
}

// The pointer is cleared along with the node, since isLoadingIndicatorShown() judges by it and a
// second hide must find nothing to remove.
void DesktopJavaSide::hideLoadingIndicator() {
    if (spinner_ != nullptr) {
        spinner_->removeFromParent();
        spinner_ = nullptr;
    }
}

bool DesktopJavaSide::isGoogleApiAvailable() {
    return false;
}

bool DesktopJavaSide::isChinaRelease() {
    return false;
}

bool DesktopJavaSide::checkNotificationsPermission() {
    return true;
}

bool DesktopJavaSide::registerNotifications() {
    return true;
}

void DesktopJavaSide::unregisterNotifications() {}

// The unnamed int is the header's second parameter, which has no effect here: delay and repeat
// interval are given in minutes.
void DesktopJavaSide::scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes,
                                           int, bool repeat, int repeatIntervalMinutes) {
    notifications_.schedule(message, identifier, delayMinutes, repeat, repeatIntervalMinutes, std::time(nullptr));
    engine::Log::info(kTag, "notification %s scheduled in %d min", identifier.c_str(), delayMinutes);
}

bool DesktopJavaSide::isNotificationScheduled(const std::string& identifier) {
    return notifications_.isScheduled(identifier);
}

std::string DesktopJavaSide::getScheduledNotifications() {
    return notifications_.identifiers();
}

void DesktopJavaSide::cancelNotification(const std::string& identifier) {
    notifications_.cancel(identifier);
    engine::Log::info(kTag, "notification %s cancelled", identifier.c_str());
}

void DesktopJavaSide::cancelAllNotifications() {
    notifications_.cancelAll();
    engine::Log::info(kTag, "every notification cancelled");
}

void DesktopJavaSide::listNotifications() {
    const std::vector<std::string> lines = notifications_.describe();
    engine::Log::info(kTag, "%zu scheduled notification(s)", lines.size());
    std::string text = lines.empty() ? "No notification scheduled" : "Scheduled notifications";
    for (const std::string& line : lines) {
        engine::Log::info(kTag, "  %s", line.c_str());
        text += "\n" + line;
    }
    // A list still on screen gives way to the new one. The pointer needs no clearing because it is
    // overwritten just below.
    if (notificationList_ != nullptr) {
        notificationList_->removeFromParent();
    }
    const engine::Rect area = StandInOverlay::visibleArea();
    notificationList_ = panel(text, {area.size.width * 0.9f, 300}, area.getMidX(), area.getMaxY() - 200);
    notificationList_->setName("notification_list");
    overlay_.root()->addChild(notificationList_, kNotificationListZ);
    const std::shared_ptr<bool> alive = alive_;
    engine::Node* shown = notificationList_;
    shown->runAction(engine::sequence({engine::delay(NOTIFICATION_LIST_SECONDS), engine::call([this, alive, shown] {
                                           if (*alive && notificationList_ == shown) {
                                               notificationList_ = nullptr;
                                           }
                                       }),
                                       engine::removeSelf()}));
}

// Works like the notification list, with its own pointer and a shorter delay, so a note and a list
// can be on screen together.
void DesktopJavaSide::showNote(const std::string& text) {
    engine::Log::info(kTag, "note: %s", text.c_str());
    if (note_ != nullptr) {
        note_->removeFromParent();
    }
    const engine::Rect area = StandInOverlay::visibleArea();
    note_ = panel(text, {area.size.width * 0.9f, 120}, area.getMidX(), area.getMinY() + 260);
    note_->setName("note");
    overlay_.root()->addChild(note_, kNoteZ);
    const std::shared_ptr<bool> alive = alive_;
    engine::Node* shown = note_;
    // Same order as for the list: forget the node if it is still the current note, then remove it.
    shown->runAction(engine::sequence({engine::delay(NOTE_SECONDS), engine::call([this, alive, shown] {
                                           if (*alive && note_ == shown) {
                                               note_ = nullptr;
                                           }
                                       }),
                                       engine::removeSelf()}));
}

void DesktopJavaSide::note(const std::string& text) {
    if (installed()) {
        installed()->showNote(text);
    } else {
        engine::Log::info(kTag, "note: %s", text.c_str());
    }
}

void DesktopJavaSide::initGameShare() {}

// Kept until the next call and used by every share target, so it has to be set before a share
// starts.
void DesktopJavaSide::setGameShareInfo(const std::string& title, const std::string& text, const std::string& url,
                                       const std::string& imagePath) {
    shareInfo_ = {title, text, url, imagePath};
}

// With a share handler the outcome is reported whenever it calls back, possibly after this object
// is gone, hence the flag; lastShareFolder_ is left as it was. Otherwise the folder is written
// within this call, and an empty path stands for failure in both the note and the reported result.
void DesktopJavaSide::share(const std::string& target) {
    if (options_.share) {
        options_.share(target, shareInfo_, [this, alive = alive_](bool shared) {
            if (*alive) {
                reportShare(shared);
            }
        });
        return;
    }
    lastShareFolder_ = writeShareFolder(engine::FileUtils::getInstance().getWritablePath(), target, shareInfo_);
    if (lastShareFolder_.empty()) {
        showNote("The " + target + " share failed");
    } else {
        engine::Log::info(kTag, "share (%s) written to %s", target.c_str(), lastShareFolder_.c_str());
        showNote("Shared to " + target + " (desktop stand-in): text and picture in\n" + lastShareFolder_);
    }
    reportShare(!lastShareFolder_.empty());
}

// Posting makes the result arrive after the share call has returned, even when the outcome is
// known at once. The flag is tested when the closure runs, because the object may go while it
// waits.
void DesktopJavaSide::reportShare(bool success) {
    engine::MainThreadQueue::getInstance().post([this, alive = alive_, success] {
        if (*alive) {
            deliverCommonCallback(SHARE_RESULT_KEY, success ? "1" : "0");
        }
    });
}

// This and the named variants below differ only in the target string, which reaches the share
// handler or the folder writer and the note. Mail takes its own route.
void DesktopJavaSide::showGameShare() {
    share("share");
}

// Each part is encoded separately, so that a title such as "Q&A" does not end the subject at "Q".
// Picture and separate address are not included, and success means that the URL was opened, not
// that a mail was sent.
void DesktopJavaSide::showGameShareMail(const std::string& recipient) {
    const std::string url = "mailto:" + UrlEncoding::encodeQueryValue(recipient) +
                            "?subject=" + UrlEncoding::encodeQueryValue(shareInfo_.title) +
                            "&body=" + UrlEncoding::encodeQueryValue(shareInfo_.text);
    reportShare(engine::UrlOpener::open(url));
}

void DesktopJavaSide::showGameShareTwitter() {
    share("twitter");
}

void DesktopJavaSide::showGameShareFacebook() {
    share("facebook");
}

void DesktopJavaSide::showGameShareLine() {
    share("line");
}

void DesktopJavaSide::showGameShareInstagram() {
    share("instagram");
}

void DesktopJavaSide::showGameShareWeibo() {
    share("weibo");
}

void DesktopJavaSide::pauseAdsLoading() {
    engine::Log::debug(kTag, "ad loading paused");
}

void DesktopJavaSide::resumeAdsLoading() {
    engine::Log::debug(kTag, "ad loading resumed");
}

void DesktopJavaSide::showAlert(const std::string& title, const std::string& message, const std::string& negative,
                                const std::string& positive, const std::string& url) {
    if (options_.alert) {
        options_.alert(title, message, negative, positive, url);
        return;
    }
    // A message box has no custom buttons here, so they are written out under the message, for
    // example "[Later]  [Update: address]". The address is shown, not opened.
    engine::MessageBox::show(title, message + "\n\n[" + negative + "]  [" + positive + ": " + url + "]");
}

void DesktopJavaSide::initAdmob(const std::string&) {}

// Ad unit, visible and frame sizes and the flag are ignored; position and size are passed on
// unscaled. Create, show and hide must use the same network label and id to mean the same banner.
void DesktopJavaSide::createAdmobBanner(int bannerId, const std::string&, float x, float y, float width, float height,
                                        float, float, float, float, bool) {
    ads_->createBanner("AdMob", bannerId, x, y, width, height);
}

void DesktopJavaSide::showAdmobBanner(int bannerId) {
    ads_->showBanner("AdMob", bannerId);
}

void DesktopJavaSide::hideAdmobBanner(int bannerId) {
    ads_->hideBanner("AdMob", bannerId);
}

void DesktopJavaSide::createAdmobInterstitial(const std::string& adUnit, bool) {
    ads_->createInterstitial("AdMob", adUnit);
}

// The header's forced parameter is ignored, so a forced show is handled like a plain one.
void DesktopJavaSide::showAdmobInterstitial(const std::string& adUnit, bool) {
    ads_->showInterstitial("AdMob", adUnit);
}

// Videos are addressed by network label alone: the ad unit is dropped, and the ready and show
// calls below need none.
void DesktopJavaSide::createAdmobVideo(const std::string&) {
    ads_->createVideo("AdMob");
}

bool DesktopJavaSide::isAdmobVideoReady() {
    return ads_->isVideoReady("AdMob");
}

void DesktopJavaSide::showAdmobVideo() {
    ads_->showVideo("AdMob");
}

void DesktopJavaSide::initAdGeneration() {}

// Takes the same path as the AdMob banner, under its own label.
void DesktopJavaSide::createAdGenerationBanner(int bannerId, const std::string&, float x, float y, float width,
                                               float height, float, float, float, float, bool) {
    ads_->createBanner("AdGeneration", bannerId, x, y, width, height);
}

void DesktopJavaSide::showAdGenerationBanner(int bannerId) {
    ads_->showBanner("AdGeneration", bannerId);
}

void DesktopJavaSide::hideAdGenerationBanner(int bannerId) {
    ads_->hideBanner("AdGeneration", bannerId);
}

void DesktopJavaSide::createYomobVideo(const std::string&) {
    ads_->createVideo("Yomob");
}

bool DesktopJavaSide::isYomobVideoReady() {
    return ads_->isVideoReady("Yomob");
}

void DesktopJavaSide::showYomobVideo() {
    ads_->showVideo("Yomob");
}

// Works as a toggle: a visible dialog is closed, otherwise a new one is opened.
void DesktopJavaSide::showAIDDialog() {
    engine::Node* open = overlay_.root()->getChildByName(QuitDialog::NAME);
    if (open != nullptr && open->isVisible()) {
        // The back key on the Java side's dialog dismisses it.
        open->setVisible(false);
        // Removal is left to an action. Until it has run, the hidden node can still be found by
        // name, which is why the check above also asks for visibility: pressing again then opens a
        // new dialog.
        open->runAction(engine::removeSelf());
        return;
    }
    overlay_.follow();
    // The flag is tested first because the dialog's callback could outlast this object. Without a
    // quit option the choice is only logged.
    QuitDialog::open(overlay_.root(), kQuitDialogZ, [this, alive = alive_] {
        if (!*alive) {
            return;
        }
        engine::Log::info(kTag, "quit chosen on the back key's dialog");
        if (options_.quit) {
            options_.quit();
        }
    });
}

void DesktopJavaSide::initImobile(const std::string&, const std::string&) {}

// The spot id takes the place of the ad unit, and the ad is treated as an ordinary interstitial.
void DesktopJavaSide::createImobile(const std::string& spotId, bool) {
    ads_->createInterstitial("i-mobile", spotId);
}

void DesktopJavaSide::showImobile(const std::string& spotId, bool) {
    ads_->showInterstitial("i-mobile", spotId);
}

void DesktopJavaSide::initAdfurikun() {}

void DesktopJavaSide::createAdfurikunInterstitial(const std::string& appId, bool) {
    ads_->createInterstitial("Adfurikun", appId);
}

void DesktopJavaSide::showAdfurikunInterstitial(const std::string& appId, bool) {
    ads_->showInterstitial("Adfurikun", appId);
}

void DesktopJavaSide::createAdfurikunVideo(const std::string&) {
    ads_->createVideo("Adfurikun");
}

bool DesktopJavaSide::isAdfurikunVideoReady() {
    return ads_->isVideoReady("Adfurikun");
}

void DesktopJavaSide::showAdfurikunVideo() {
    ads_->showVideo("Adfurikun");
}

void DesktopJavaSide::initWebView() {}

// webView_ shares ownership of the page, so taking it off the overlay is not enough; clearing the
// reference lets it go.
void DesktopJavaSide::hideWebView() {
    if (webView_) {
        webView_->removeFromParent();
        webView_ = nullptr;
    }
}

bool DesktopJavaSide::isWebViewVisible() {
    // A page can be held here yet detached from its parent or hidden, so holding the reference
    // alone does not count as visible.
    return webView_ && webView_->getParent() != nullptr && webView_->isVisible();
}

// An outside page goes to the URL opener and leaves any in-app page as it is. An in-app page first
// replaces the current one, so at most one is held.
void DesktopJavaSide::openUrl(const std::string& url, bool inApp) {
    if (!inApp) {
        engine::UrlOpener::open(url);
        return;
    }
    hideWebView();
    const engine::Rect area = StandInOverlay::visibleArea();
    webView_ = engine::WebView::create();
    webView_->setName("java_web_view");
    webView_->setContentSize(area.size);
    webView_->setPosition(area.getMidX(), area.getMidY());
    webView_->loadURL(url);
    overlay_.root()->addChild(webView_.get(), kWebViewZ);
}

// Nothing is fetched yet: the address is only remembered, so isUrlPreLoaded() is true at once. An
// empty address clears it.
void DesktopJavaSide::preLoadUrl(const std::string& url) {
    preloadedUrl_ = url;
}

bool DesktopJavaSide::isUrlPreLoaded() {
    return !preloadedUrl_.empty();
}

// Loading starts here, through openUrl(). The address is kept, so the page can be shown again;
// without one the call does nothing.
void DesktopJavaSide::showPreLoadedUrl() {
    if (!preloadedUrl_.empty()) {
        openUrl(preloadedUrl_, true);
    }
}

// There is no Java object on the desktop, so callers get null and must check for it before any JNI
// use.
jobject DesktopJavaSide::getJavaInstance() {
    return nullptr;
}
