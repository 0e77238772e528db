/*
 * Puts a saved on/off switch in front of the platform bridge. The constructor reads the switch,
 * storeSwitch is the one place that changes it afterwards, and scheduling consults it before
 * reaching the bridge. The bridge is fetched anew for each call, so one installed later takes
 * effect without rebuilding the manager.
 */
#include "services/NotificationManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/UserDefault.h"
#include "services/NotificationBridge.h"

namespace {

constexpr const char* kKeyNotifications = "KEY_NOTIF";

std::unique_ptr<NotificationManager>& instance() {
    static std::unique_ptr<NotificationManager> manager;
    static const engine::ProcessState::Registration registration("NotificationManager",
                                                                 engine::ResetRegistry::Level::Application,
                                                                 [] { NotificationManager::destroyInstance(); });
    return manager;
}

NotificationBridge& bridge() {
    return NotificationBridge::current();
}

} // namespace

NotificationManager& NotificationManager::getInstance() {
    if (!instance()) {
        instance().reset(new NotificationManager());
    }
    return *instance();
}

void NotificationManager::destroyInstance() {
    instance().reset();
}

NotificationManager::NotificationManager()
    : enabled_(engine::UserDefault::getInstance().getBoolForKey(kKeyNotifications, true)) {}

void NotificationManager::storeSwitch(bool on) {
    enabled_ = on;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // Memory and settings change together, so the next start reads the same switch.
    settings.setBoolForKey(kKeyNotifications, on);
    settings.flush();
}

void NotificationManager::grantPermission() {
    bridge().grantNotificationsPermission();
}

bool NotificationManager::getNotifications() {
    // permission_ changes only here, so hasPermission() reports the last check and is false before
    // the first one.
    permission_ = bridge().checkNotificationsPermission();
    if (enabled_ && !permission_) {
        // The switch stays off even if the permission comes back, until setNotifications(true) is
        // called.
        storeSwitch(false);
    }
    return enabled_;
}

bool NotificationManager::setNotifications(bool on) {
    if (on) {
        // A refused registration saves the switch as off, so the result can be false although on
        // was asked for.
        storeSwitch(bridge().registerNotifications());
        return enabled_;
    }
    storeSwitch(false);
    bridge().unregisterNotifications();
    bridge().cancelAllNotifications();
    return enabled_;
}

void NotificationManager::scheduleNotification(const std::string& message, const std::string& identifier,
                                               int delayMinutes, int second, bool repeat, int repeatIntervalMinutes) {
    // A request made while the switch is off is dropped, not queued for later.
    if (enabled_) {
        bridge().scheduleNotification(message, identifier, delayMinutes, second, repeat, repeatIntervalMinutes);
    }
}

void NotificationManager::cancelNotification(const std::string& identifier) {
    // No switch test here, so what was scheduled while it was on can still be removed.
    bridge().cancelNotification(identifier);
}

void NotificationManager::cancelAllNotifications() {
    bridge().cancelAllNotifications();
}

bool NotificationManager::isNotificationScheduled(const std::string& identifier) {
    return bridge().isNotificationScheduled(identifier);
}

std::string NotificationManager::getScheduledNotifications() {
    return enabled_ ? bridge().getScheduledNotifications() : OFF_TEXT;
}
