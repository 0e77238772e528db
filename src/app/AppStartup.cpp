#include "app/AppStartup.h"

#include "app/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <memory>

namespace {

std::unique_ptr<AppDelegate>& delegate() {
    static std::unique_ptr<AppDelegate> owner;
    static const engine::ProcessState::Registration registration(
        "AppStartup delegate", engine::ResetRegistry::Level::Application, [] { owner.reset(); });
    return owner;
}

} // namespace

void AppStartup::run() {
    engine::Log::debug("main", "%s", HOOK_NAME);
    delegate().reset();
    delegate() = std::make_unique<AppDelegate>();
}

AppDelegate* AppStartup::getDelegate() {
    return delegate().get();
}
