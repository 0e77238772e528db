/*
 * Passes the two constants to the engine, so call it before any file access.
 */
#include "storage/StorageIdentity.h"

#include "engine/core/FileUtils.h"
#include "engine/core/SettingsFormat.h"

void StorageIdentity::install() {
    engine::FileUtils::getInstance().setWritableFolderName(WRITABLE_FOLDER);
    engine::SettingsFormat::setHeaderText(SETTINGS_HEADER);
}
