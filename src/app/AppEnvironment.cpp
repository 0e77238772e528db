/*
 * Serves the time and the device language from replaceable functions, falling back to std::time
 * and DeviceLanguage while none is set. Each function lives in a function-local static, whose
 * first use also registers an Application-level reset that empties it.
 */
#include "app/AppEnvironment.h"

#include "engine/core/ProcessState.h"
#include "services/DeviceLanguage.h"
#include "services/LocaleManager.h"

namespace {

AppEnvironment::Clock& clockSource() {
    static AppEnvironment::Clock source;
    static const engine::ProcessState::Registration registration(
        "AppEnvironment clock", engine::ResetRegistry::Level::Application, [] { source = nullptr; });
    return source;
}

AppEnvironment::LanguageSource& languageSource() {
    static AppEnvironment::LanguageSource source;
    static const engine::ProcessState::Registration registration(
        "AppEnvironment device language", engine::ResetRegistry::Level::Application, [] { source = nullptr; });
    return source;
}

} // namespace

std::time_t AppEnvironment::now() {
    return clockSource() ? clockSource()() : std::time(nullptr);
}

int AppEnvironment::deviceLanguage() {
    return languageSource() ? languageSource()() : DeviceLanguage::fromEnvironment();
}

void AppEnvironment::setClock(Clock source) {
    clockSource() = std::move(source);
}

void AppEnvironment::setDeviceLanguageSource(LanguageSource source) {
    // Copy first, move second: in the other order this slot would be filled from a moved-from
    // function.
    languageSource() = source;
    LocaleManager::setDeviceLanguageSource(std::move(source));
}
