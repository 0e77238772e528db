#include "engine/text/SystemFontFolder.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/text/FontResolver.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// This machine's copies of what a phone keeps in /system/fonts: the CJK collection (faces JP, KR, SC,
// TC, HK) and a Latin face.
constexpr const char* kCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SystemFontFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kCollection) || !std::filesystem::exists(kLatin)) {
            GTEST_SKIP() << "needs fonts-noto-cjk and fonts-dejavu-core";
        }
    }

    // A fake system fonts folder holding the given files as copies of this machine's fonts.
    std::string folderWith(std::initializer_list<std::pair<const char*, const char*>> files) {
        // A fresh number for each call keeps the folders of one test apart: the first is "1", the
        // second "2".
        const std::string folder = temp_.file(std::to_string(++folders_));
        std::filesystem::create_directory(folder);
        for (const auto& [name, source] : files) {
            std::filesystem::create_symlink(source, folder + "/" + name);
        }
        return folder;
    }

    TempDirectory temp_;
    int folders_ = 0;
};

TEST_F(SystemFontFolderTest, TheFaceFollowsTheLanguageAndTheCollectionFaceTheScript) {
    const std::string phone = folderWith({{"NotoSansCJK-Regular.ttc", kCollection}, {"Roboto-Regular.ttf", kLatin}});
    const std::string older = folderWith({{"DroidSansFallback.ttf", kLatin}, {"DroidSans.ttf", kLatin}});
    const std::string empty = folderWith({});
    // The index follows the face order of the collection: Japanese takes 0, Simplified Chinese 2,
    // Traditional Chinese 3, whether asked for by script (zh-Hant) or region (zh-TW). In the older
    // folder both names lead to the Latin font, so the file name alone tells the rows apart.
    const struct {
        const std::string& folder;
        const char* language;
        const char* file;
        int index;
    } cases[] = {
        {phone, "ja", "NotoSansCJK-Regular.ttc", 0},
        {phone, "zh-Hans", "NotoSansCJK-Regular.ttc", 2},
        {phone, "zh-Hant", "NotoSansCJK-Regular.ttc", 3},
        {phone, "zh-TW", "NotoSansCJK-Regular.ttc", 3},
        {phone, "en", "Roboto-Regular.ttf", 0},
        {phone, "", "Roboto-Regular.ttf", 0},
        {older, "ja", "DroidSansFallback.ttf", 0},
        {older, "en", "DroidSans.ttf", 0},
        {empty, "ja", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.language);
        const engine::FontFace face = engine::SystemFontFolder(c.folder).find(c.language);
        // Has to come before the path is built below, since a null file name cannot be appended to
        // a string.
        if (c.file == nullptr) {
            EXPECT_TRUE(face.empty());
            continue;
        }
        EXPECT_EQ(face.file, c.folder + "/" + c.file);
        EXPECT_EQ(face.index, c.index);
    }
}

// A font the app does not ship comes from the system folder, for the language asked, before any
// stand-in; a shipped one still wins.
TEST_F(SystemFontFolderTest, TheResolverTakesTheSystemFolderAfterTheShippedFiles) {
    engine::ProcessState::reset();
    const std::string phone = folderWith({{"NotoSansCJK-Regular.ttc", kCollection}});
    const std::string shipped = temp_.file("assets");
    std::filesystem::create_directories(shipped + "/fonts");
    std::filesystem::copy_file(kLatin, shipped + "/fonts/HelveticaNeue.ttf");
    engine::FileUtils::getInstance().setResourceRoots({shipped + "/"});

    engine::FontResolver resolver;
    resolver.setSystemFontFolder(phone);
    resolver.setStandIn("fonts/chinese.otf", "DejaVu Sans");
    const engine::FontFace chinese = resolver.resolve("fonts/chinese.otf", "zh-Hans");
    EXPECT_EQ(chinese.file, phone + "/NotoSansCJK-Regular.ttc");
    EXPECT_EQ(chinese.index, 2);
    // Asked in Japanese, for which the system folder has a face, so only the precedence of shipped
    // files gives this path.
    EXPECT_EQ(resolver.resolve("fonts/HelveticaNeue.ttf", "ja").file, shipped + "/fonts/HelveticaNeue.ttf");
    engine::ProcessState::reset();
}

} // namespace
