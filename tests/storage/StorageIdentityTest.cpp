#include "storage/StorageIdentity.h"

#include "engine/core/FileUtils.h"
#include "engine/core/SettingsFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Stored saves carry this header; a change would set every player's progress aside as damaged.
TEST(StorageIdentity, SavesKeepTheirHeaderAndTheGameItsFolder) {
    StorageIdentity::install();
    const std::string text = engine::SettingsFormat::serialize({{"KEY_AUDIO", "true"}});
    EXPECT_EQ(text.substr(0, text.find('\n')), "kobaru-settings 1");

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(files.getWritablePath(), dataHome + "/kobaru/");
}
