/*
 * Puts process-wide singletons, hooks and factories into states that differ from their defaults,
 * calls engine::ProcessState::reset() and reads them back, expecting the values of a first use.
 * The registry's names are copied before the reset, to check that the expected owners are
 * registered and that dependents come ahead of what they use. Counters captured by reference in
 * the installed lambdas show whether an old factory, language source or log sink is still called
 * afterwards. A second test follows the random generator alone through two resets.
 */
#include "HubSandbox.h"

#include "app/AppStartup.h"
#include "engine/android/AndroidHost.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/ObjectFactory.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/Ref.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TextureLoader.h"
#include "idle/TrillionNumber.h"
#include "platform/AdsManager.h"
#include "platform/PLOVA.h"
#include "services/DeviceClock.h"
#include "services/NotificationManager.h"
#include "services/ServiceAddresses.h"
#include "services/TimeManager.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// This and the next three classes add no behaviour. They exist for their own dynamic type, so a
// typeid comparison after the reset tells an installed replacement from the default; a
// dynamic_cast to the base would succeed for both and prove nothing.
class OtherMetrics : public engine::FixedMetrics {};
class OtherLoader : public engine::HeadlessTextureLoader {};
class OtherAudio : public engine::HeadlessAudioEngine {};
class OtherHttpClient : public engine::RecordingHttpClient {};

std::vector<std::string> registeredNames() {
    return engine::ProcessState::registry().names();
}

// Index of the first match, or names.size() when the name is absent, so an absent name counts as
// coming after all present ones. In {"Game", "Log"}, "Log" gives 1 and "Director" gives 2.
long position(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
}

// Everything the hub sandbox installs plus whatever else a screen test could leave behind.
void dirtyTheEngine(int& logLines) {
    engine::Director& director = engine::Director::getInstance();
    // The interval of 1/30 and the step below give the later checks, 1/60 and a tick count of
    // zero, something to undo.
    director.setAnimationInterval(1.0 / 30);
    director.step();
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::Texture2D::create("probe.png", 4, 4), "probe.png"), "probe.png");
    engine::TextureCache::getInstance().addImage("absent.png");
    engine::ObjectFactory::getInstance().registerType("Probe", [] { return engine::Node::create(); });
    // Answers true for any address, so the false that open() must return after the reset can't
    // come from this handler.
    engine::UrlOpener::install([](const std::string&) { return true; });
    engine::HttpClient::install(std::make_unique<OtherHttpClient>());
    engine::MessageBox::install([](const std::string&, const std::string&) {});
    engine::TextMetrics::install(std::make_unique<OtherMetrics>());
    engine::TextureLoader::install(std::make_unique<OtherLoader>());
    engine::AudioEngine::install(std::make_unique<OtherAudio>());
    // Posted after the step above, and no further step runs before the reset, so the task is still
    // waiting in the queue when the reset comes.
    engine::MainThreadQueue::getInstance().post([] {});
    engine::Node::create();
    engine::AndroidHost::getInstance().setAppHooks({[] {},
                                                    [] {
                                                    }});
    // Installed last, so messages from the set-up above are not counted, while anything that
    // reaches this sink during or after the reset is. The lambda refers to the caller's counter,
    // which must outlive the sink.
    engine::Log::setSink([&logLines](engine::Log::Level, const std::string&, const std::string&) { ++logLines; });
}

TEST(ProcessReset, PutsEverySingletonAndSlotBackToItsFirstUseState) {
    HubSandbox sandbox;
    sandbox.rig().runScene();
    int pluginBuilds = 0;
    // Must be installed before the hub is built. The count has to stay at 1 to the end of the
    // test, which shows that the reset dropped the factory along with the hub.
    Game::setPluginFactory([&pluginBuilds] {
        ++pluginBuilds;
        return Game::Plugins{};
    });
    int deviceAsked = 0;
    LocaleManager::setDeviceLanguageSource([&deviceAsked] {
        ++deviceAsked;
        return ENGLISH;
    });
    // A pinned time that the real clock won't give, so a surviving override is easy to recognise
    // later.
    AppEnvironment::setClock([] { return std::time_t{42}; });
    sandbox.useIdleModule(0);
    AppDelegate::setFirstSceneFactory([] { return engine::Scene::create(); });
    sandbox.hub();
    ASSERT_EQ(pluginBuilds, 1);
    ASSERT_EQ(deviceAsked, 2) << "the texts' language and the device report's";
    AudioManager::getInstance().playBgm("sounds/NSR-468-18.mp3", true);
    // CLOUD here and TEN_THOUSANDS below are deliberately not the defaults, which the checks after
    // the reset expect to be LOCAL and THOUSANDS.
    DataManager::getInstance().setStorageMode(CLOUD);
    GameRandom::seed(7);
    TrillionNumber::setUnitType(TEN_THOUSANDS);
    AppStartup::run();
    TimeManager::getInstance().setServer("https://time.example.com/date");
    NotificationManager::getInstance().setNotifications(false);
    PLOVA::getInstance();
    DeviceClock::install([] { return int64_t{42}; });
    // Called for the instance it brings into being, not for its answer: after the reset
    // AdsManager::existing() has to be null.
    AdsManager::getInstance().mayPause();
    int logLines = 0;
    dirtyTheEngine(logLines);

    const std::vector<std::string> names = registeredNames();
    for (const char* name : {"Director",
                             "FileUtils",
                             "UserDefault",
                             "SpriteFrameCache",
                             "TextureCache",
                             "ObjectFactory",
                             "UrlOpener",
                             "HttpClient",
                             "MessageBox",
                             "TextMetrics",
                             "TextureLoader",
                             "AudioEngine",
                             "MainThreadQueue",
                             "AndroidHost",
                             "AutoreleasePool",
                             "Log",
                             "DataManager",
                             "LocaleManager",
                             "LocaleManager device language",
                             "AudioManager",
                             "CommonFunction replacement",
                             "Game",
                             "Game plug-in factory",
                             "Game board view factory",
                             "Game notice view factory",
                             "IdleModule factory",
                             "TrillionNumber unit type",
                             "AppEnvironment clock",
                             "AppEnvironment device language",
                             "AppDelegate first scene",
                             "AppStartup delegate",
                             "GameRandom",
                             "ServiceAddresses",
                             "DeviceClock",
                             "NotificationBridge",
                             "TimeManager",
                             "NotificationManager",
                             "PLOVA",
                             "AdsManager",
                             "AdsManager language",

                             "GameRandom"}) {
        // EXPECT_LT does not end the test, so a single run reports all the missing names. The cast
        // keeps both sides of the comparison signed.
        EXPECT_LT(position(names, name), static_cast<long>(names.size())) << name << " is not registered";
    }
    // The list is read as the order of the reset, a lower index going first. The hub has to go
    // while the managers it uses still exist; if "Game" were absent, its index would be the list's
    // size and this would fail too.
    EXPECT_LT(position(names, "Game"), position(names, "DataManager")) << "the hub goes before what it was built on";
    EXPECT_LT(position(names, "Game"), position(names, "LocaleManager"));
    EXPECT_LT(position(names, "GameRandom"), position(names, "Director")) << "game state goes before the engine";

    // Singletons are destroyed here, so a reference taken earlier must not be used again; the
    // director is fetched anew below.
    engine::ProcessState::reset();

    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director.getTickCount(), 0u);
    EXPECT_EQ(engine::FileUtils::getInstance().getResourceRoots(), std::vector<std::string>{"./"});
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), std::vector<std::string>{""});
    // The default path is not spelled out; what matters is that settings no longer go to the
    // sandbox's own file.
    EXPECT_NE(engine::UserDefault::getInstance().getFilePath(), sandbox.rig().tempDir() + "settings.txt");
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("probe.png"), nullptr);
    EXPECT_TRUE(engine::TextureCache::getInstance().getMissingFiles().empty());
    EXPECT_FALSE(engine::ObjectFactory::getInstance().isRegistered("Probe"));
    // typeid on a reference to a polymorphic object gives its dynamic type, so these comparisons
    // fail if one of the Other... classes is still installed.
    const auto& metrics = engine::TextMetrics::current();
    const auto& loader = engine::TextureLoader::current();
    const auto& audio = engine::AudioEngine::current();
    EXPECT_EQ(typeid(metrics), typeid(engine::FixedMetrics));
    EXPECT_EQ(typeid(loader), typeid(engine::HeadlessTextureLoader));
    EXPECT_EQ(typeid(audio), typeid(engine::HeadlessAudioEngine));
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
    EXPECT_FALSE(engine::UrlOpener::open("https://example.invalid/"));
    const auto& http = engine::HttpClient::getInstance();
    EXPECT_EQ(typeid(http), typeid(engine::RecordingHttpClient));
    EXPECT_EQ(logLines, 0) << "the log is back on its default sink";
    EXPECT_FALSE(engine::AndroidHost::getInstance().isInitialized());
    EXPECT_EQ(engine::Director::getInstance().getRenderer(), nullptr);

    EXPECT_EQ(DataManager::getInstance().getStorageMode(), LOCAL);
    EXPECT_EQ(AdsManager::existing(), nullptr);
    // The real time can't be predicted, so the check is that the pinned 42 is gone; DeviceClock is
    // checked the same way below.
    EXPECT_NE(AppEnvironment::now(), std::time_t{42});
    // The sandbox and its bridge are still alive here, so differing addresses really mean that
    // another object now answers.
    EXPECT_NE(&CommonFunction::getInstance(), &sandbox.bridge);
    EXPECT_EQ(IdleModule::create(), nullptr);
    EXPECT_EQ(TrillionNumber::getUnitType(), THOUSANDS);
    EXPECT_TRUE(ServiceAddresses::get().serverTimeEndpoint().empty());
    EXPECT_NE(DeviceClock::now(), 42);
    EXPECT_EQ(AppStartup::getDelegate(), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), nullptr);

    // What a reset destroyed is built afresh on next use, from the settings file and slots of now.
    engine::UserDefault::getInstance().setFilePath(sandbox.rig().tempDir() + "after-reset.txt");
    // The reset put the roots back to "./", so the assets have to be named again before the
    // managers below are rebuilt.
    engine::FileUtils::getInstance().setResourceRoots({KOBARU_SOURCE_DIR "/assets"});
    EXPECT_TRUE(AudioManager::getInstance().getBgmFile().empty());
    // Builds the manager again. The count stays at 2 if the lambda installed before the reset is
    // no longer asked.
    LocaleManager::getInstance();
    EXPECT_EQ(deviceAsked, 2) << "the device language comes from the environment again";
    int laterPluginBuilds = 0;
    // A counter of its own keeps the two factories apart: the new hub must raise this one to 1 and
    // leave pluginBuilds at 1.
    Game::setPluginFactory([&laterPluginBuilds] {
        ++laterPluginBuilds;
        return Game::Plugins{};
    });
    Game::getInstance();
    EXPECT_EQ(laterPluginBuilds, 1) << "a new hub was built";
    EXPECT_EQ(pluginBuilds, 1);
}

TEST(ProcessReset, DrawsRepeatAfterEachResetAndTheHubSeedsAgain) {
    // Without a fresh start, a seed left by an earlier test would decide the first draw, and it
    // could not serve as the reference below.
    FreshProcessState freshState;
    const long first = GameRandom::next();
    // Moves the generator away from its default sequence, so the matching draw after the reset is
    // due to the reset.
    GameRandom::seed(3);
    engine::ProcessState::reset();
    EXPECT_EQ(GameRandom::next(), first);
    // The draw above has moved the sequence on, so the next one could differ from the first
    // without any seeding. After this reset an unseeded draw would equal it again, and a
    // difference shows that the time seed took effect.
    engine::ProcessState::reset();
    GameRandom::seedOnceWithTime();
    EXPECT_NE(GameRandom::next(), first);
}

} // namespace
