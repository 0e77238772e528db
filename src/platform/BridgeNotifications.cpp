/*
 * Passes each notification request straight to the CommonFunction bridge and hands back its
 * answer, keeping no state of its own.
 */
#include "platform/BridgeNotifications.h"

#include "platform/CommonFunction.h"

namespace {

// Looked up for each request instead of being kept in a member, so an instance installed or
// removed through setInstance takes effect at the next request.
CommonFunction& bridge() {
    return CommonFunction::getInstance();
}

} // namespace

bool BridgeNotifications::checkNotificationsPermission() {
    return bridge().checkNotificationsPermission();
}

void BridgeNotifications::grantNotificationsPermission() {
    bridge().grantNotificationsPermission();
}

bool BridgeNotifications::registerNotifications() {
    return bridge().registerNotifications();
}

void BridgeNotifications::unregisterNotifications() {
    bridge().unregisterNotifications();
}

// Nothing is converted or checked on the way: delay and repeat interval stay in minutes, and the
// interval is passed on even when repeat is false.
void BridgeNotifications::scheduleNotification(const std::string& message, const std::string& identifier,
                                               int delayMinutes, int second, bool repeat, int repeatIntervalMinutes) {
    bridge().scheduleNotification(message, identifier, delayMinutes, second, repeat, repeatIntervalMinutes);
}

bool BridgeNotifications::isNotificationScheduled(const std::string& identifier) {
    return bridge().isNotificationScheduled(identifier);
}

std::string BridgeNotifications::getScheduledNotifications() {
    return bridge().getScheduledNotifications();
}

void BridgeNotifications::cancelNotification(const std::string& identifier) {
    bridge().cancelNotification(identifier);
}

void BridgeNotifications::cancelAllNotifications() {
    bridge().cancelAllNotifications();
}
