/*
 * Forwards to the LocaleManager singleton, which the first call may create.
 */
#include "services/LocalizedString.h"

#include "services/LocaleManager.h"

std::string LocalizedString(const std::string& key, const std::string& defaultText) {
    return LocaleManager::getInstance().getString(key, defaultText);
}
