/*
 * Builds small zip archives on disk and checks how ApkFileSource opens and reads them, both
 * directly and as the source behind FileUtils. The fixture's open() clears the shared error text
 * before each attempt, so whatever is found there afterwards belongs to the latest open. The cases
 * move from an intact archive, through ones that cannot be opened at all, to one that opens
 * normally but holds a member with altered data.
 */
#include "engine/android/ApkFileSource.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/ApkBuilder.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

class ApkFileSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::ApkFileSource> open(const std::string& path) {
        error_.clear();
        return engine::ApkFileSource::open(path, error_);
    }

    TempDirectory directory_;
    FreshProcessState fresh_;
    std::string error_;
};

TEST_F(ApkFileSourceTest, FileUtilsFindsAndReadsNestedAssetsInsideTheApk) {
    const std::string apk = directory_.file("app.apk");
    ASSERT_TRUE(ApkBuilder()
                    .addMember("assets/data/game_data.json", "{\"a\":1}")
                    .addMember("assets/artworks/Game/plist/ui.plist", "<plist/>")
                    .addMember("assets/artworks/empty.txt", "")
                    .addMember("assets/fonts/", "")
                    .addMember("classes.dex", "dex")
                    .write(apk));
    auto source = open(apk);
    ASSERT_NE(source, nullptr) << error_;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setFileSource(source);
    files.setResourceRoots({"assets/"});
    // The search path is joined below the root, so Game/plist/ui.plist resolves to
    // assets/artworks/Game/plist/ui.plist, while data/game_data.json is found under the root
    // itself.
    files.addSearchPath("artworks");

    EXPECT_EQ(files.getStringFromFile("data/game_data.json"), "{\"a\":1}");
    EXPECT_EQ(files.fullPathForFilename("Game/plist/ui.plist"), "assets/artworks/Game/plist/ui.plist");
    EXPECT_EQ(files.getStringFromFile("Game/plist/ui.plist"), "<plist/>");
    // An empty member and a missing one both read as an empty string, so only the existence check
    // tells them apart.
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_EQ(files.getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(source->isFile("assets//./data/game_data.json"));

    struct Missing {
        const char* name;
        const char* why;
    };
    // The fonts folder has an entry of its own in the archive, while data is only implied by the
    // path of game_data.json. Neither form may count as a file.
    for (const Missing& m : {Missing{"data/absent.json", "no such member"}, Missing{"fonts", "a folder"},
                             Missing{"classes.dex", "outside assets/"}, Missing{"data", "a folder without entry"}}) {
        EXPECT_FALSE(files.isFileExist(m.name)) << m.why;
        EXPECT_TRUE(files.getDataFromFile(m.name).empty()) << m.why;
    }
    // Absolute paths still go to the disk (the writable folder lives there).
    directory_.write("settings.txt", "on disk");
    EXPECT_EQ(files.getStringFromFile(directory_.file("settings.txt")), "on disk");
}

TEST_F(ApkFileSourceTest, AMissingOrDamagedApkIsAClearError) {
    EXPECT_EQ(open(directory_.file("absent.apk")), nullptr);
    EXPECT_NE(error_.find("absent.apk"), std::string::npos) << error_;

    directory_.write("garbage.apk", std::string(4096, 'x'));
    EXPECT_EQ(open(directory_.file("garbage.apk")), nullptr);
    EXPECT_NE(error_.find("Not a zip archive"), std::string::npos) << error_;

    // A real archive cut short: its central directory is gone.
    const std::string whole = directory_.file("whole.apk");
    ASSERT_TRUE(ApkBuilder().addMember("assets/a.txt", std::string(10000, 'a')).write(whole));
    const std::string bytes = directory_.read("whole.apk");
    // The closing record of a zip takes at least 22 bytes, so dropping the last 30 leaves no way
    // to find the members.
    directory_.write("cut.apk", bytes.substr(0, bytes.size() - 30));
    EXPECT_EQ(open(directory_.file("cut.apk")), nullptr);
    EXPECT_FALSE(error_.empty());
}

TEST_F(ApkFileSourceTest, AMemberWhoseBytesWereDamagedReadsAsMissingAndIsLogged) {
    const std::string path = directory_.file("app.apk");
    // Bytes that do not compress, so the member's data fills most of the archive.
    std::string noise(5000, '\0');
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat quickly, which
        // would let the data compress.
        c = static_cast<char>(state >> 24);
    }
    ASSERT_TRUE(ApkBuilder().addMember("assets/a.txt", noise).write(path));
    std::string bytes = directory_.read("app.apk");
    // The middle of the file lies in the member's data, clear of the headers at either end.
    // Changing a byte there leaves the archive's directory readable.
    const size_t payload = bytes.size() / 2;
    for (size_t i = payload; i < payload + 8; ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    directory_.write("app.apk", bytes);
    auto source = open(path);
    ASSERT_NE(source, nullptr) << "the directory is intact: " << error_;
    // Lookup needs only the directory, so the damage goes unnoticed until the data is read.
    EXPECT_TRUE(source->isFile("assets/a.txt"));
    std::vector<std::string> errors;
    engine::Log::setSink([&errors](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level == engine::Log::Level::Error) {
            errors.push_back(line);
        }
    });
    std::string contents;
    EXPECT_FALSE(source->read("assets/a.txt", contents));
    EXPECT_TRUE(contents.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
}

} // namespace
