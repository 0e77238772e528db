/*
 * Checks how NotificationManager turns its on/off switch, stored under KEY_NOTIF, into calls on
 * the platform side. A fake CommonFunction keeps an ordered list of the calls it receives, and the
 * tests compare that list with what a sequence of requests should send. The fixture installs the
 * fake together with a BridgeNotifications and removes the fake at the end. The daily reminder
 * test instead starts the application in a sandbox and moves it to the background and back.
 */
#include "services/NotificationManager.h"
#include "app/AppStartup.h"
#include "app/HubSandbox.h"
#include "platform/BridgeNotifications.h"
#include "platform/CommonFunction.h"
#include "services/NotificationBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The Java side's notification methods, recorded.
class NotificationJavaSide : public CommonFunction {
public:
    bool checkNotificationsPermission() override {
        calls.push_back("checkNotificationsPermission");
        return permission;
    }
    bool registerNotifications() override {
        calls.push_back("registerNotifications");
        return registers;
    }
    void unregisterNotifications() override { calls.push_back("unregisterNotifications"); }
    void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes, int second,
                              bool repeat, int repeatIntervalMinutes) override {
        calls.push_back("schedule(" + message + "|" + identifier + "|" + std::to_string(delayMinutes) + "|" +
                        std::to_string(second) + "|" + (repeat ? "repeat" : "once") + "|" +
                        std::to_string(repeatIntervalMinutes) + ")");
    }
    // Answers without recording, so a test can query the schedule and still compare the call list
    // exactly.
    std::string getScheduledNotifications() override { return "DAILY_2100"; }
    void cancelAllNotifications() override { calls.push_back("cancelAllNotifications"); }

    Calls calls;
    // The defaults describe a platform that grants everything; a test clears one of these flags to
    // play a refusal.
    bool permission = true;
    bool registers = true;
};

class NotificationManagerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the address passed on belongs to a finished
    // object. The destructor body clears the pointer before javaSide is destroyed.
    NotificationManagerTest() {
        CommonFunction::setInstance(&javaSide);
        NotificationBridge::install(std::make_unique<BridgeNotifications>());
    }
    ~NotificationManagerTest() override { CommonFunction::setInstance(nullptr); }

    SceneRig rig;
    NotificationJavaSide javaSide;
};

TEST_F(NotificationManagerTest, WithTheSwitchOffNothingIsScheduledButCancellingStillReachesThePlatform) {
    engine::UserDefault::getInstance().setBoolForKey("KEY_NOTIF", false);
    NotificationManager& notifications = NotificationManager::getInstance();
    notifications.scheduleNotification("hi", "DAILY_2100", 60, 0, true, 1440);
    notifications.cancelAllNotifications();
    // Exact equality also shows that the suppressed schedule did not ask for the permission,
    // because that question would be in the list.
    EXPECT_EQ(javaSide.calls, (Calls{"cancelAllNotifications"}));
    EXPECT_EQ(notifications.getScheduledNotifications(), NotificationManager::OFF_TEXT);
}

TEST_F(NotificationManagerTest, AMissingPermissionTurnsTheSwitchOffAndSavesIt) {
    NotificationManager& notifications = NotificationManager::getInstance();
    ASSERT_TRUE(notifications.isEnabled()) << "on for a new installation";
    EXPECT_EQ(notifications.getScheduledNotifications(), "DAILY_2100");
    javaSide.permission = false;
    EXPECT_FALSE(notifications.getNotifications());
    EXPECT_FALSE(notifications.hasPermission());
    const std::string file = engine::UserDefault::getInstance().getFilePath();
    // Dropping the values in memory and naming the same file again makes the next read depend on
    // the disk. The default is true, so a switch that was never written would fail the check.
    engine::UserDefault::getInstance().reset();
    engine::UserDefault::getInstance().setFilePath(file);
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("KEY_NOTIF", true)) << "flushed";
}

TEST_F(NotificationManagerTest, TheSwitchFollowsRegistrationOnAndCancelsEverythingOff) {
    NotificationManager& notifications = NotificationManager::getInstance();
    javaSide.registers = false;
    EXPECT_FALSE(notifications.setNotifications(true));
    javaSide.registers = true;
    EXPECT_TRUE(notifications.setNotifications(true));
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("KEY_NOTIF", false));
    EXPECT_FALSE(notifications.setNotifications(false));
    // The refused attempt and the accepted one each register once, and switching off unregisters
    // before it cancels.
    EXPECT_EQ(javaSide.calls, (Calls{"registerNotifications", "registerNotifications", "unregisterNotifications",
                                     "cancelAllNotifications"}));
}

TEST(DailyReminder, LeavingTheAppSchedulesTheNextNinePmThroughTheNotificationManager) {
    struct Case {
        int hour;
        int minute;
        const char* delay;
    };
    // The delay runs to 21:00 on the following day, even when today's 21:00 is still ahead. From
    // 20:30 that is 30 + 1440 = 1470 minutes, from 21:00 exactly 1440, and from midnight 1260 +
    // 1440 = 2700.
    for (const Case& c : {Case{20, 30, "1470"}, Case{21, 0, "1440"}, Case{0, 0, "2700"}}) {
        HubSandbox sandbox;
        AppStartup::run();
        // Installed after the startup has run, so calls made during startup don't count towards
        // the single call expected below.
        NotificationJavaSide javaSide;
        CommonFunction::setInstance(&javaSide);
        sandbox.setLocalTime(2026, 12, 23, c.hour, c.minute);
        AppStartup::getDelegate()->applicationDidEnterBackground();
        ASSERT_EQ(javaSide.calls.size(), 1u);
        // The search begins at the bar before the identifier, which leaves the message text open.
        // The final 1440 is the repeat interval of one day in minutes.
        EXPECT_NE(javaSide.calls[0].find("|DAILY_2100|" + std::string(c.delay) + "|0|repeat|1440)"), std::string::npos)
            << javaSide.calls[0];
        AppStartup::getDelegate()->applicationWillEnterForeground();
        EXPECT_EQ(javaSide.calls.back(), "cancelAllNotifications");
        CommonFunction::setInstance(nullptr);
    }
}

} // namespace
