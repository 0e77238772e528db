#pragma once

#include "services/NotificationBridge.h"

// The notification manager's platform: the bridge to the Java side (whichever CommonFunction is in
// place at each call).
class BridgeNotifications : public NotificationBridge {
public:
    bool checkNotificationsPermission() override;
    void grantNotificationsPermission() override;
    bool registerNotifications() override;
    void unregisterNotifications() override;
    void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes, int second,
                              bool repeat, int repeatIntervalMinutes) override;
    bool isNotificationScheduled(const std::string& identifier) override;
    std::string getScheduledNotifications() override;
    void cancelNotification(const std::string& identifier) override;
    void cancelAllNotifications() override;
};
