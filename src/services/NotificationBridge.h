#pragma once

#include <memory>
#include <string>

// What the notification manager asks of the platform, which schedules with the system. Start-up puts
// the platform bridge's in place; until then every call has the answer of a platform that cannot be
// reached (permission and registration granted, nothing scheduled).
class NotificationBridge {
public:
    virtual ~NotificationBridge() = default;

    virtual bool checkNotificationsPermission() { return true; }
    virtual void grantNotificationsPermission() {}
    virtual bool registerNotifications() { return true; }
    virtual void unregisterNotifications() {}
    virtual void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes,
                                      int second, bool repeat, int repeatIntervalMinutes);
    virtual bool isNotificationScheduled(const std::string& identifier);
    virtual std::string getScheduledNotifications() { return ""; }
    virtual void cancelNotification(const std::string& identifier);
    virtual void cancelAllNotifications() {}

    static NotificationBridge& current();
    // Null puts the unreachable platform back.
    static void install(std::unique_ptr<NotificationBridge> bridge);
};
