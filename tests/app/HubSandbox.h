#pragma once

#include "FakePlugins.h"
#include "RecordingBridge.h"

#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/UserDefault.h"
#include "idle/IdleModule.h"
#include "model/GameRandom.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/NotificationBridge.h"
#include "services/ServiceAddresses.h"
#include "storage/DataManager.h"
#include "support/SceneRig.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

// An idle module that records what the hub asks of it.
class FakeIdleModule : public IdleModule {
public:
    // Keeps a reference to the log, so the log's owner must outlive the module.
    FakeIdleModule(std::vector<std::string>& log, int sleepSeconds) : log_(log), sleepSeconds_(sleepSeconds) {}

    void init() override { log_.push_back("idle.init"); }
    int loadLocalTime() override {
        log_.push_back("idle.loadLocalTime");
        return sleepSeconds_;
    }
    void saveLocalTime() override { log_.push_back("idle.saveLocalTime"); }
    // The seconds are cut to an int, so the entry reads 3600 and not 3600.000000; a fraction would
    // not show.
    void processAddScore(float seconds) override {
        log_.push_back("idle.processAddScore(" + std::to_string(static_cast<int>(seconds)) + ")");
    }
    void save() override { log_.push_back("idle.save"); }

private:
    std::vector<std::string>& log_;
    int sleepSeconds_;
};

// Requests are held as the headless client holds them; each one sent shows as "http.TAG" in the log.
class LoggingHttpClient : public engine::RecordingHttpClient {
public:
    explicit LoggingHttpClient(std::vector<std::string>& log) : log_(log) {}

    RequestId send(engine::HttpRequest request, Callback callback) override {
        log_.push_back("http." + request.tag);
        return RecordingHttpClient::send(std::move(request), std::move(callback));
    }

private:
    std::vector<std::string>& log_;
};

// The Java side's local notifications, recorded.
class RecordingNotifications : public NotificationBridge {
public:
    RecordingNotifications(std::vector<std::string>& log, std::string& lastMessage)
        : log_(log), lastMessage_(lastMessage) {}

    void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes, int value,
                              bool repeat, int repeatIntervalMinutes) override {
        log_.push_back("notifications.schedule(" + identifier + "|" + std::to_string(delayMinutes) + "|" +
                       std::to_string(value) + "|" + (repeat ? "repeat" : "once") + "|" +
                       std::to_string(repeatIntervalMinutes) + ")");
        lastMessage_ = message;
    }
    void cancelAllNotifications() override { log_.push_back("notifications.cancelAll"); }

private:
    std::vector<std::string>& log_;
    std::string& lastMessage_;
};

// Everything the hub and the app delegate reach, replaced for one test: an engine rig with the
// shipped assets and a private settings file, a recording bridge, fake plug-ins, an HTTP client and
// notifications that record, test service addresses, a settable clock and device language. One shared log shows the
// order of the calls. The rig resets all process-wide state when it goes, before the log and fakes the hub points to.
class HubSandbox {
public:
    explicit HubSandbox(engine::Size frameSize = {640, 1024}) : rig_(SceneRig::Options{frameSize}) {
        engine::UserDefault::getInstance().setFilePath(rig_.tempDir() + "settings.txt");
        AppEnvironment::setClock([this] { return now; });
        AppEnvironment::setDeviceLanguageSource([this] { return deviceLanguage; });
        bridge.sharedLog = &log;
        CommonFunction::setInstance(&bridge);
        Game::setPluginFactory([this] {
            Game::Plugins plugins;
            auto services = std::make_unique<FakeGameServices>(log);
            auto rating = std::make_unique<FakeRatingPrompt>(log);
            gameServices = services.get();
            ratingPrompt = rating.get();
            plugins.gameServices = std::move(services);
            plugins.ratingPrompt = std::move(rating);
            plugins.socialLogin = std::make_unique<FakeSocialLogin>(log);
            return plugins;
        });
        engine::HttpClient::install(std::make_unique<LoggingHttpClient>(log));
        NotificationBridge::install(std::make_unique<RecordingNotifications>(log, reminderMessage));
        ServiceAddresses addresses;
        addresses.timeServiceBase = "http://time.test/";
        addresses.reportServiceBase = "http://report.test";
        ServiceAddresses::install(addresses);
        setLocalTime(2026, 12, 23, 12, 0);
    }
    HubSandbox(const HubSandbox&) = delete;
    HubSandbox& operator=(const HubSandbox&) = delete;

    Game& hub() { return *Game::getInstance(); }
    SceneRig& rig() { return rig_; }

    void setLocalTime(int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        now = std::mktime(&local);
    }
    void useIdleModule(int sleepSeconds) {
        IdleModule::setFactory([this, sleepSeconds] { return std::make_unique<FakeIdleModule>(log, sleepSeconds); });
    }
    // Runs what the plug-ins and the engine posted to the main thread.
    void runPending() { engine::MainThreadQueue::getInstance().runPending(); }
    // The addresses of the requests sent with this tag, in order.
    std::vector<std::string> requested(const std::string& tag) const {
        std::vector<std::string> urls;
        const auto& client = dynamic_cast<const engine::RecordingHttpClient&>(engine::HttpClient::getInstance());
        for (const auto& sent : client.sent()) {
            if (sent.request.tag == tag) {
                urls.push_back(sent.request.url);
            }
        }
        return urls;
    }
    // Log entries that start with the prefix.
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : log) {
            if (entry.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(entry);
            }
        }
        return found;
    }

    std::vector<std::string> log;
    RecordingBridge bridge;
    FakeGameServices* gameServices = nullptr;
    FakeRatingPrompt* ratingPrompt = nullptr;
    std::time_t now = 0;
    int deviceLanguage = ENGLISH;
    // Text of the reminder scheduled last. It is kept here because the log entry leaves it out.
    std::string reminderMessage;

private:
    // Must remain the last member. Members are destroyed in reverse order, so the rig's clean-up
    // runs while the log and the bridge still exist.
    SceneRig rig_;
};
