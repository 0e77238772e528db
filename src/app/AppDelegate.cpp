/*
 * Carries the game through the host's launch, background and return calls. Launch sets up the view
 * first, because the hub takes its screen metrics from it when it is built, and ends by running
 * the scene that the installed factory makes. Leaving stops the frame loop, schedules the daily
 * reminder and finally waits for the settings writes; returning restarts the loop and cancels the
 * notifications. The parity of foregroundCount_ links one return to the next and decides when an
 * interstitial is due.
 */
#include "app/AppDelegate.h"

#include "app/AppEnvironment.h"
#include "app/BuildSettings.h"
#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/UserDefault.h"
#include "idle/IdleModule.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "platform/AdsManager.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/NotificationManager.h"
#include "services/TimeManager.h"

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kReminderRepeatMinutes = 1440;
constexpr int kReminderWordings = 3;

// Being a function-local static, the factory is ready at first use, whatever the order in which
// files initialise their globals. The registration empties it again on an application-level reset,
// after which it has to be set anew before a launch can show a scene.
AppDelegate::SceneFactory& firstSceneFactory() {
    static AppDelegate::SceneFactory factory;
    static const engine::ProcessState::Registration registration(
        "AppDelegate first scene", engine::ResetRegistry::Level::Application, [] { factory = nullptr; });
    return factory;
}

} // namespace

void AppDelegate::setFirstSceneFactory(SceneFactory factory) {
    firstSceneFactory() = std::move(factory);
}

// 21:00 tomorrow lies 45 hours, or 2700 minutes, after today's midnight, and the time already gone
// is taken off. 20:30 gives 2700 - 1200 - 30 = 1470 and 23:59 gives 1261, so the first reminder is
// at least 21 hours away.
int AppDelegate::dailyReminderDelayMinutes(int hour, int minute) {
    return 2700 - 60 * (hour % 24) - minute;
}

engine::GLContextAttrs AppDelegate::glContextAttrs() const {
    return engine::GLContextAttrs{8, 8, 8, 8, 24, 8};
}

bool AppDelegate::applicationDidFinishLaunching() {
    foregroundCount_ = 0;
    engine::Director& director = engine::Director::getInstance();
    if (director.getOpenGLView() == nullptr) {
        // A host without a window of its own draws at the design size.
        director.setOpenGLView(std::make_unique<engine::GLView>(
            VIEW_NAME, engine::Size{ScreenMetrics::DESIGN_WIDTH, ScreenMetrics::DESIGN_HEIGHT}));
    }
    // The hosts report size changes to the view: scenes built after one are laid out for it anew.
    ScreenMetrics::follow(*director.getOpenGLView(), Game::setScreenMetrics);

    // This call may build the hub, whose constructor asks the director for the frame size, so the
    // view must be in place by now.
    Game* game = Game::getInstance();
    if (game != nullptr) {
        game->setMode(GameMode::RELEASE);
    }
    director.setDisplayStats(game != nullptr && game->isDebugMode());
    director.setAnimationInterval(1.0 / 60);
    engine::FileUtils::getInstance().addSearchPath("artworks");

    // An empty std::function throws when called, so it is tested first. Launch still reports
    // success without a scene.
    engine::Scene* first = firstSceneFactory() ? firstSceneFactory()() : nullptr;
    if (first != nullptr) {
        director.runWithScene(first);
    } else {
        engine::Log::warn("AppDelegate", "no first scene to show");
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    Game* game = Game::getInstance();
    const bool videoPlaying = game != nullptr && game->isVideoPlaying();
    if (!videoPlaying) {
        AudioManager::getInstance().pauseAll(true);
    }
    AdsManager::getInstance().pause();
    scheduleDailyReminder();
    // The idle module's time has to be stored before the final wait for writes: the next hub
    // credits the absence from it.
    if (game != nullptr && game->getIdleModule() != nullptr) {
        game->getIdleModule()->saveLocalTime();
    }
    // The system may kill the app from here on without a word: the game as it stands, and then
    // everything saved, is on disk before this returns.
    if (game != nullptr && game->getGameManager() != nullptr) {
        game->getGameManager()->keepGame();
    }
    engine::UserDefault::getInstance().waitForWrites();
}

void AppDelegate::scheduleDailyReminder() {
    const std::time_t now = AppEnvironment::now();
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        engine::Log::warn("AppDelegate", "no local time; the daily reminder is not scheduled");
        return;
    }
    // The remainder is 0, 1 or 2, one value for each wording.
    const int wording = static_cast<int>(GameRandom::next() % kReminderWordings);
    const std::string message =
        LocaleManager::getInstance().getString("TEXT_NOTIFICATION_DAILY_2100", std::vector<int>{wording});
    NotificationManager::getInstance().scheduleNotification(message, DAILY_REMINDER_KEY,
                                                            dailyReminderDelayMinutes(local.tm_hour, local.tm_min), 0,
                                                            true, kReminderRepeatMinutes);
}

void AppDelegate::applicationWillEnterForeground() {
    TimeManager::getInstance().updateTimeFromServer();
    Game* game = Game::getInstance();
    if (game == nullptr || !game->isVideoPlaying()) {
        if (!AdsManager::getInstance().isInterstitialPaused()) {
            // Returns with interstitials paused or a video playing are not counted, so they don't
            // shift the rhythm: counted returns 2, 4 and 6 show an ad, 1, 3 and 5 don't.
            ++foregroundCount_;
            if (foregroundCount_ % 2 == 0) {
                showReturnInterstitial();
            }
        }
        AudioManager::getInstance().resumeAll(true);
        Game::showSocialMediaPromotion();
    }
    engine::Director::getInstance().startAnimation();
    NotificationManager::getInstance().cancelAllNotifications();
    AdsManager::getInstance().resume();
}

void AppDelegate::showReturnInterstitial() {
    if (AppEnvironment::deviceLanguage() == JAPANESE) {
        AdsManager::getInstance().showInterstitialImobile(BuildSettings::IMOBILE_RETURN_SPOT_ID, false);
        return;
    }
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // The caller restarts the frame loop after this method returns, so the ad opens from a running
    // scene, 0.05 s or about three frames later, and not in the middle of the return.
    scene->runAction(engine::sequence({engine::delay(0.05), engine::call([] {
                                           AdsManager::getInstance().showInterstitialAdmob(
                                               BuildSettings::ADMOB_INTERSTITIAL_UNIT, false);
                                       })}));
}
