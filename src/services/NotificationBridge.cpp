/*
 * Holds the installed platform bridge and supplies a do-nothing one when there is none. The holder
 * owns the bridge, so a reference from current() ends with the next install() or reset.
 */
#include "services/NotificationBridge.h"

#include "engine/core/ProcessState.h"

namespace {

std::unique_ptr<NotificationBridge>& installed() {
    static std::unique_ptr<NotificationBridge> bridge;
    static const engine::ProcessState::Registration registration(
        "NotificationBridge", engine::ResetRegistry::Level::Application, [] { bridge.reset(); });
    return bridge;
}

} // namespace

void NotificationBridge::scheduleNotification(const std::string&, const std::string&, int, int, bool, int) {}

bool NotificationBridge::isNotificationScheduled(const std::string&) {
    return false;
}

void NotificationBridge::cancelNotification(const std::string&) {}

NotificationBridge& NotificationBridge::current() {
    if (!installed()) {
        installed() = std::make_unique<NotificationBridge>();
    }
    return *installed();
}

void NotificationBridge::install(std::unique_ptr<NotificationBridge> bridge) {
    // Destroys the previous bridge; after null, the next current() creates the default.
    installed() = std::move(bridge);
}
