/*
 * Builds and tears down the process-wide hub and answers questions about mode, language, font and
 * screen. getInstance() constructs the object, publishes it and then runs init(), which starts the
 * clock, plug-ins, bridge, ad networks and idle module before it creates the game manager. The
 * plug-in and view factories are kept outside the hub, so they can be set before it exists; init()
 * reads them once, and a later change reaches the next hub. Destruction runs the other way, with
 * the game manager first.
 */
#include "app/Game.h"

#include "app/AppEnvironment.h"
#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "idle/IdleModule.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "platform/PLOVA.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/ServiceAddresses.h"
#include "services/TimeManager.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <cstdlib>
#include <new>

const engine::Size Game::SCREEN_BASE_SIZE{640.0f, 960.0f};
engine::Size Game::SCREEN_SIZE;
engine::Vec2 Game::SCREEN_CENTER;
engine::Size Game::SCREEN_GL_SIZE;

const char* const Game::FONT_TEXT = "fonts/HiraProW3.otf";
const char* const Game::FONT_CHINESE = "fonts/chinese.otf";
const char* const Game::FONT_CHINESE_TRADITIONAL = "fonts/chinese_traditional.otf";
const char* const Game::FONT_HELVETICA = "fonts/HelveticaNeue.ttf";

Game* Game::instance_ = nullptr;

namespace {

// The platform's start-up installs its own; until then there are none.
Game::Plugins noPlugins() {
    return {};
}

// The default is a callable that returns no plug-ins, not an empty function, so initPlugins() can
// call it without a test. setPluginFactory() keeps this rule by turning null into noPlugins.
Game::PluginFactory& pluginFactory() {
    static Game::PluginFactory factory = noPlugins;
    static const engine::ProcessState::Registration registration(
        "Game plug-in factory", engine::ResetRegistry::Level::Application, [] { factory = noPlugins; });
    return factory;
}

BlockPuzzleManager::ViewFactory& boardViewFactory() {
    static BlockPuzzleManager::ViewFactory factory;
    static const engine::ProcessState::Registration registration(
        "Game board view factory", engine::ResetRegistry::Level::Application, [] { factory = nullptr; });
    return factory;
}

NoticeView::Factory& noticeViewFactory() {
    static NoticeView::Factory factory;
    static const engine::ProcessState::Registration registration(
        "Game notice view factory", engine::ResetRegistry::Level::Application, [] { factory = nullptr; });
    return factory;
}

} // namespace

Game* Game::getInstance() {
    if (instance_ == nullptr) {
        // The pointer is set before init() runs, so services that ask for the hub during init()
        // get this one. Initialising inside the constructor would leave instance_ null at that
        // point and start a second hub.
        instance_ = new (std::nothrow) Game();
        if (instance_ != nullptr) {
            instance_->init();
        }
    }
    // Registered once the first hub is built, so the hub goes before everything its construction touched.
    static const engine::ProcessState::Registration registration("Game", engine::ResetRegistry::Level::Application,
                                                                 destroyInstance);
    return instance_;
}

// The manager is usable from GameManager::init() onwards, since gameManager_ is assigned before
// that call; the earlier steps of Game::init() must not come here.
GameManager& Game::gameManager() {
    Game* hub = getInstance();
    if (hub == nullptr || hub->gameManager_ == nullptr) {
        // Only a failed allocation or a call from inside init() gets here; no screen can run on.
        engine::Log::error("Game", "the game manager is asked for before it exists");
        std::abort();
    }
    return *hub->gameManager_;
}

// instance_ stays set while the destructor runs, so the game manager can still reach the hub as it
// unregisters. Deleting a null pointer does nothing, so a second call is harmless.
void Game::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

void Game::setPluginFactory(PluginFactory factory) {
    pluginFactory() = factory ? std::move(factory) : noPlugins;
}

void Game::setBoardViewFactory(BlockPuzzleManager::ViewFactory factory) {
    boardViewFactory() = std::move(factory);
}

void Game::setNoticeViewFactory(NoticeView::Factory factory) {
    noticeViewFactory() = std::move(factory);
}

void Game::setScreenMetrics(const ScreenMetrics& metrics) {
    SCREEN_SIZE = metrics.screenSize;
    SCREEN_CENTER = metrics.screenCenter;
    SCREEN_GL_SIZE = metrics.frameSize;
}

Game::Game() {
    const engine::GLView* view = engine::Director::getInstance().getOpenGLView();
    // Without a view the metrics are computed from a default size, until ScreenMetrics::follow or
    // another caller supplies real ones.
    setScreenMetrics(ScreenMetrics::forFrame(view != nullptr ? view->getFrameSize() : engine::Size{}));
    GameRandom::seedOnceWithTime();
    CommonFunction::getInstance().setCommonCallback(nullptr);
}

Game::~Game() {
    // The game manager unregisters from this hub as it goes, so it must go first.
    gameManager_.reset();
    // DataManager was given a plain pointer to this plug-in, which dies with plugins_ right after
    // this body, so the pointer is withdrawn first.
    if (plugins_.gameServices) {
        DataManager::getInstance().setSavedGameService(nullptr);
    }
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Game::init() {
    if (initialised_) {
        return;
    }
    // Set before the steps, not after them, so a nested call to init() returns at once instead of
    // starting the services twice.
    initialised_ = true;
    TimeManager& time = TimeManager::getInstance();
    time.setServer(ServiceAddresses::get().serverTimeEndpoint());
    time.updateTimeFromServer();
    initPlugins();
    initBridge();
    startDeviceReport();
    CommonFunction::getInstance().initWebView();
    initAdNetworks();
    // The constructor cleared this callback, and it is set only now, when the services above have
    // been started.
    CommonFunction::getInstance().setCommonCallback(&Game::onCommonCallback);
    initIdleModule();
    gameManager_ = std::make_unique<GameManager>();
    // The manager gets its services and view factories before its own init(), so they are there
    // for whatever that call sets up. An empty view factory is passed on as it is.
    gameManager_->setGameServices(this);
    gameManager_->setBoardViewFactory(boardViewFactory());
    gameManager_->setNoticeViewFactory(noticeViewFactory());
    gameManager_->init();
    shareDone_ = nullptr;
    videoPlaying_ = false;
}

void Game::initPlugins() {
    plugins_ = pluginFactory()();
    if (plugins_.socialLogin) {
        plugins_.socialLogin->init();
    }
    if (plugins_.ratingPrompt) {
        plugins_.ratingPrompt->init(this);
    }
    if (plugins_.gameServices) {
        // The plug-in is initialised before DataManager learns of it, so saved games are never
        // offered a service that has not started.
        plugins_.gameServices->init(this);
        DataManager::getInstance().setSavedGameService(plugins_.gameServices.get());
    }
}

void Game::initBridge() {
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.initLoadingIndicator();
    bridge.initGameShare();
    bridge.setGameShareInfo("Title", "Desc", BuildSettings::SHARE_PLACEHOLDER_URL, "share.png");
}

void Game::startDeviceReport() {
    if (PLOVA* report = PLOVA::getInstance()) {
        // The report's "DIALOGAD" is what lets the ad manager offer the cross promotion.
        report->setDialogAdsHook([](bool allowed) { AdsManager::getInstance().setHasDialogAds(allowed); });
        report->logIn();
    }
}

void Game::initAdNetworks() {
    AdsManager::Market market = AdsManager::Market::DEFAULT;
    // The China release is tested first and wins over the device language: on a Japanese device it
    // still gets the CHINA market.
    if (CommonFunction::getInstance().isChinaRelease()) {
        market = AdsManager::Market::CHINA;
    } else if (AppEnvironment::deviceLanguage() == JAPANESE) {
        market = AdsManager::Market::JAPAN;
    }
    AdsManager::getInstance().configureNetworks(market);
}

void Game::initIdleModule() {
    // The factory may yield no module; the hub then runs without one, and users of getIdleModule()
    // must expect null.
    idleModule_ = IdleModule::create();
    if (idleModule_) {
        idleModule_->init();
        calcTrillionAfterSleep();
    }
}

void Game::calcTrillionAfterSleep() {
    if (!idleModule_) {
        return;
    }
    constexpr int kSlice = 3600;
    // An absence of 9000 seconds is credited as 3600, 3600 and 1800. With 0 or less the loop does
    // not run, but the module is still saved.
    for (int remaining = idleModule_->loadLocalTime(); remaining > 0; remaining -= kSlice) {
        idleModule_->processAddScore(static_cast<float>(std::min(remaining, kSlice)));
    }
    idleModule_->save();
}

bool Game::isDebugMode() const {
    // DEBUG_CHEAT counts as both debug and cheat, so the two tests can be true together, while
    // HINT stands alone.
    return mode_ == GameMode::DEBUG || mode_ == GameMode::DEBUG_CHEAT;
}

bool Game::isCheatMode() const {
    return mode_ == GameMode::CHEAT || mode_ == GameMode::DEBUG_CHEAT;
}

bool Game::isHintMode() const {
    return mode_ == GameMode::HINT;
}

std::string Game::getModeName(GameMode mode) {
    switch (mode) {
    case GameMode::CHEAT:
        return "Cheat";
    case GameMode::DEBUG:
        return "Debug";
    case GameMode::DEBUG_CHEAT:
        return "Debug & Cheat";
    case GameMode::HINT:
        return "Hint";
    case GameMode::RELEASE:
        return "Release";
    default:
        return "Unknown";
    }
}

std::string Game::getLanguage() {
    switch (AppEnvironment::deviceLanguage()) {
    case JAPANESE:
        return "ja";
    case CHINESE_TRADITIONAL:
        return "cn";
    default:
        return "en";
    }
}

std::string Game::getTxtFontName() {
    const int language = LocaleManager::getInstance().getLanguage();
    // The file is looked for only when the language is traditional Chinese. If it is not shipped,
    // the choice falls through to the shared Chinese font, which is returned without a check.
    if (language == CHINESE_TRADITIONAL && engine::FileUtils::getInstance().isFileExist(FONT_CHINESE_TRADITIONAL)) {
        return FONT_CHINESE_TRADITIONAL;
    }
    return language == CHINESE_SIMPLIFIED || language == CHINESE_TRADITIONAL ? FONT_CHINESE : FONT_TEXT;
}

bool Game::isTallScreenSize() {
    // The width test avoids a division by zero before any metrics are set. The limit is 16/9: 720
    // x 1280 just reaches it, while 640 x 1136 gives 1.775 and 640 x 960 gives 1.5, so neither
    // counts as tall.
    return SCREEN_SIZE.width > 0 && SCREEN_SIZE.height / SCREEN_SIZE.width >= 1.7777778f;
}

void Game::startProcess() {
    AdsManager::getInstance().mayPause();
}
