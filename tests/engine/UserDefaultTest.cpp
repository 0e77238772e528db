#include "engine/core/UserDefault.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::FileLayer;
using engine::UserDefault;

namespace {

// The real file system with one chosen step failing.
class FaultyFileLayer : public FileLayer {
public:
    enum class Step { None, Read, Write, Rename, SyncDirectory };

    ReadResult read(const std::string& path, std::string& contents) override {
        return failing == Step::Read ? ReadResult::Failed : real().read(path, contents);
    }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        return failing != Step::Write && real().writeSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override {
        return failing != Step::Rename && real().rename(from, to);
    }
    bool syncDirectory(const std::string& directory) override {
        return failing != Step::SyncDirectory && real().syncDirectory(directory);
    }
    bool remove(const std::string& path) override { return real().remove(path); }

    Step failing = Step::None;

private:
    static FileLayer& real() { return FileLayer::system(); }
};

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.setFilePath(path);
        engine::Log::setSink([this](engine::Log::Level level, const std::string&, const std::string&) {
            errorLines += level == engine::Log::Level::Error ? 1 : 0;
        });
    }
    void TearDown() override {
        settings.reset();
        engine::Log::setSink({});
    }
    // Forgets the in-memory map and reads the file again, as a new start of the game would.
    void restart() { settings.setFilePath(path); }

    TempDirectory directory;
    const std::string path = directory.file("settings.txt");
    UserDefault& settings = UserDefault::getInstance();
    int errorLines = 0;
};

} // namespace

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    settings.setBoolForKey("bool", true);
    settings.setIntegerForKey("int", -2147483647 - 1);
    settings.setFloatForKey("float", 0.1f);
    settings.setDoubleForKey("double", 0.1);
    settings.setStringForKey("string", std::string("tab\there\nnew line \\ back\0zero \xe3\x81\x82", 31));
    ASSERT_TRUE(settings.flush());
    restart();
    EXPECT_TRUE(settings.getBoolForKey("bool", false));
    EXPECT_EQ(settings.getIntegerForKey("int", 0), -2147483647 - 1);
    EXPECT_EQ(settings.getFloatForKey("float", 0), 0.1f);
    EXPECT_EQ(settings.getDoubleForKey("double", 0), 0.1);
    EXPECT_EQ(settings.getStringForKey("string", ""),
              std::string("tab\there\nnew line \\ back\0zero \xe3\x81\x82", 31));
}

TEST_F(UserDefaultTest, AbsentKeysAndUnreadableTextsGiveTheDefault) {
    EXPECT_EQ(settings.getIntegerForKey("missing", 7), 7);
    EXPECT_TRUE(settings.getBoolForKey("missing", true));
    EXPECT_EQ(settings.getFloatForKey("missing", 1.5f), 1.5f);
    EXPECT_EQ(settings.getStringForKey("missing", "fallback"), "fallback");
    EXPECT_FALSE(settings.hasKey("missing"));
    settings.setStringForKey("text", "12abc");
    EXPECT_EQ(settings.getIntegerForKey("text", 7), 7);
    EXPECT_TRUE(settings.getBoolForKey("text", true));
    EXPECT_EQ(settings.getDoubleForKey("text", 2.5), 2.5);
    settings.setStringForKey("big", "99999999999");
    EXPECT_EQ(settings.getIntegerForKey("big", 7), 7);
}

TEST_F(UserDefaultTest, AFlushFailingBeforeTheRenameKeepsThePreviousFile) {
    settings.setIntegerForKey("kept", 1);
    settings.setStringForKey("other", "old");
    ASSERT_TRUE(settings.flush());
    const std::string before = directory.read("settings.txt");

    FaultyFileLayer faulty;
    settings.setFileLayer(&faulty);
    for (const auto step : {FaultyFileLayer::Step::Write, FaultyFileLayer::Step::Rename}) {
        faulty.failing = step;
        settings.setIntegerForKey("kept", 2);
        settings.setStringForKey("added", "new");
        EXPECT_FALSE(settings.flush());
        EXPECT_EQ(directory.read("settings.txt"), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    restart();
    EXPECT_EQ(settings.getIntegerForKey("kept", 0), 1);
    EXPECT_EQ(settings.getStringForKey("other", ""), "old");
    EXPECT_FALSE(settings.hasKey("added"));
    EXPECT_EQ(errorLines, 2);
}

TEST_F(UserDefaultTest, AnUnsyncedDirectoryIsReportedAsAFailure) {
    FaultyFileLayer faulty;
    faulty.failing = FaultyFileLayer::Step::SyncDirectory;
    settings.setFileLayer(&faulty);
    settings.setIntegerForKey("value", 1);
    EXPECT_FALSE(settings.flush());
}

TEST_F(UserDefaultTest, AnUnwritableDirectoryMakesTheFlushFail) {
    settings.setFilePath(directory.file("no/such/directory/settings.txt"));
    settings.setIntegerForKey("value", 1);
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(errorLines, 1);
}

TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsRecovered) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> recovered;
    };
    const Case cases[] = {
        {"cut after an entry", "kobaru-settings 1\na\t1\nb\t2\n", {"a", "b"}},
        {"cut inside an entry", "kobaru-settings 1\na\t1\nb\t2", {"a"}},
        {"empty", "", {}},
        {"garbage", "\x89PNG\r\n\x1a\n", {}},
        {"bad escape", "kobaru-settings 1\na\t1\\q\nb\t2\nend 2\n", {"b"}},
        {"wrong count", "kobaru-settings 1\na\t1\nend 5\n", {"a"}},
        {"no header", "a\t1\nend 1\n", {"a"}},
        {"text after the end", "kobaru-settings 1\na\t1\nend 1\nb\t2\n", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        directory.write("settings.txt", c.contents);
        errorLines = 0;
        restart();
        std::vector<std::string> keys;
        for (const auto& entry : settings.entries()) {
            keys.push_back(entry.first);
        }
        EXPECT_EQ(keys, c.recovered);
        EXPECT_EQ(directory.read("settings.txt.damaged"), c.contents);
        EXPECT_EQ(errorLines, 1);
        settings.setIntegerForKey("after", 3);
        EXPECT_TRUE(settings.flush());
        restart();
        EXPECT_EQ(settings.getIntegerForKey("after", 0), 3);
        EXPECT_EQ(errorLines, 1);
    }
}

TEST_F(UserDefaultTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    directory.write("settings.txt", "kobaru-settings 1\nkept\t1\nend 1\n");
    FaultyFileLayer faulty;
    faulty.failing = FaultyFileLayer::Step::Read;
    settings.setFileLayer(&faulty);
    restart();
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_EQ(errorLines, 1);
    settings.setIntegerForKey("new", 2);
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(directory.read("settings.txt.damaged"), "kobaru-settings 1\nkept\t1\nend 1\n");
}

TEST_F(UserDefaultTest, AMissingFileIsAQuietFirstStart) {
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_EQ(errorLines, 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

TEST(UserDefaultDefaults, TheFileLivesInTheWritableDirectory) {
    UserDefault& settings = UserDefault::getInstance();
    settings.reset();
    EXPECT_EQ(settings.getFilePath(), engine::FileUtils::getInstance().getWritablePath() + "settings.txt");
}
