#pragma once

#include <memory>
#include <string>

// The player's notification switch ("KEY_NOTIF", a plain key of the settings file, true on a new
// installation) in front of the platform's notifications (NotificationBridge). Scheduling needs the
// switch on; cancelling reaches the platform whatever the switch says. Every change of the switch is
// written and flushed at once.
//
// Main thread only.
class NotificationManager {
public:
    static constexpr const char* OFF_TEXT = "NotificationManager: Notifications is OFF or no permission.";

    static NotificationManager& getInstance();
    static void destroyInstance();

    // Asks the platform for the system permission.
    void grantPermission();
    // Checks the permission first: a switch that is on without it turns off and is saved.
    bool getNotifications();
    bool getNotification() { return getNotifications(); }
    // On: the switch becomes what the platform's registration answers. Off: also unregisters and
    // cancels everything scheduled. Returns the switch.
    bool setNotifications(bool on);
    bool setNotification(bool on) { return setNotifications(on); }

    void scheduleNotification(const std::string& message, const std::string& identifier, int delayMinutes, int second,
                              bool repeat, int repeatIntervalMinutes);
    void cancelNotification(const std::string& identifier);
    void cancelAllNotifications();
    bool isNotificationScheduled(const std::string& identifier);
    // OFF_TEXT while the switch is off.
    std::string getScheduledNotifications();

    bool hasPermission() const { return permission_; }
    bool isEnabled() const { return enabled_; }

private:
    NotificationManager();

    void storeSwitch(bool on);

    bool permission_ = false;
    bool enabled_ = true;
};
