#include "app/AppEnvironment.h"

#include "services/DeviceLanguage.h"
#include "services/LocaleManager.h"

namespace {

AppEnvironment::Clock& clockSource() {
    static AppEnvironment::Clock source;
    return source;
}

AppEnvironment::LanguageSource& languageSource() {
    static AppEnvironment::LanguageSource source;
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
    languageSource() = source;
    LocaleManager::setDeviceLanguageSource(std::move(source));
}
