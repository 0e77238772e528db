/*
 * Runs the settings store against real files in a temporary directory and checks what loads,
 * flushes and failures leave in memory and on disk. Tests set values, flush them, then restart,
 * which makes the store forget its map and load the file again. A file layer that can be told to
 * fail stands between the store and the disk where a test needs a fault. The store is one shared
 * instance, so the fixture points it at its own file before a test and resets it afterwards. Error
 * lines are caught from the log, because a load that loses or sets aside something has to say so.
 */
#include "engine/core/UserDefault.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using engine::FileLayer;
using engine::UserDefault;

namespace {

// The real file system with one chosen step failing, a number of reads failing, and a hook that runs
// just before a file is created (to plant an entry where it is about to go).
class FaultyFileLayer : public FileLayer {
public:
    // Write covers both writeSynced and createSynced. Reads are failed through their own counter
    // instead, and remove cannot be made to fail.
    enum class Step { None, Write, Rename, SyncDirectory };

    ReadResult read(const std::string& path, std::string& contents) override {
        // Counts down with each read, so a test chooses how many tries fail before the real file
        // is seen: 1 lets a second try succeed, 2 defeats that one too.
        if (failingReads > 0) {
            --failingReads;
            return ReadResult::Failed;
        }
        return real().read(path, contents);
    }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        // A failing step stops before the real call, so the disk stays as it was, as in the other
        // steps below.
        return failing != Step::Write && real().writeSynced(path, bytes);
    }
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        if (failing == Step::Write) {
            return CreateResult::Failed;
        }
        // Runs with the exact name about to be created, which lets a test occupy a name it could
        // not have known beforehand.
        if (beforeCreate) {
            beforeCreate(path);
        }
        return real().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override {
        return failing != Step::Rename && real().rename(from, to);
    }
    bool syncDirectory(const std::string& directory) override {
        return failing != Step::SyncDirectory && real().syncDirectory(directory);
    }
    bool remove(const std::string& path) override { return real().remove(path); }

    Step failing = Step::None;
    int failingReads = 0;
    std::function<void(const std::string&)> beforeCreate;

private:
    static FileLayer& real() { return FileLayer::system(); }
};

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.setFilePath(path);
        // The sink captures this fixture, so TearDown has to take it out of the log before the
        // fixture is destroyed. Only errors count; lines of other levels are dropped.
        engine::Log::setSink([this](engine::Log::Level level, const std::string&, const std::string& line) {
            if (level == engine::Log::Level::Error) {
                ++errorLines;
                lastError = line;
            }
        });
    }
    void TearDown() override {
        settings.reset();
        engine::Log::setSink({});
    }
    // Forgets the in-memory map and reads the file again, as a new start of the game would.
    void restart() { settings.setFilePath(path); }
    // Every name in the directory but the settings file's own, sorted.
    std::vector<std::string> besideTheFile() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            if (entry.path().filename() != "settings.txt") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    bool isRegularFile(const std::string& name) const {
        // Looks at the entry itself without following it, so a link to a regular file does not
        // count as one.
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(directory.file(name)));
    }

    // Has to be declared before path, whose initializer asks it for the file's full name.
    TempDirectory directory;
    const std::string path = directory.file("settings.txt");
    UserDefault& settings = UserDefault::getInstance();
    int errorLines = 0;
    std::string lastError;
};

} // namespace

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    settings.setBoolForKey("bool", true);
    // The smallest 32-bit int, written as a subtraction because 2147483648 on its own does not fit
    // an int.
    settings.setIntegerForKey("int", -2147483647 - 1);
    settings.setFloatForKey("float", 0.1f);
    settings.setDoubleForKey("double", 0.1);
    // The length is given because the text holds a zero byte, where a string built from the plain
    // literal would end. Tab, newline and backslash matter because the file uses them as
    // separators and escape.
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
    // A number followed by other text must not be read as 12: the whole text has to fit the type,
    // or the caller gets the default.
    settings.setStringForKey("text", "12abc");
    EXPECT_EQ(settings.getIntegerForKey("text", 7), 7);
    EXPECT_TRUE(settings.getBoolForKey("text", true));
    EXPECT_EQ(settings.getDoubleForKey("text", 2.5), 2.5);
    // All digits, yet beyond the range of an int, so the default comes back rather than a clipped
    // or wrapped number.
    settings.setStringForKey("big", "99999999999");
    EXPECT_EQ(settings.getIntegerForKey("big", 7), 7);
}

// A flush writes a temporary file and renames it over the settings, so a failure in either step
// must leave the old bytes in place and no temporary behind. Each of the two failed flushes logs
// one error.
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
        EXPECT_TRUE(besideTheFile().empty());
    }
    // Drops the unsaved changes held in memory, so the values below come from the file: 1 and not
    // 2, and no "added".
    restart();
    EXPECT_EQ(settings.getIntegerForKey("kept", 0), 1);
    EXPECT_EQ(settings.getStringForKey("other", ""), "old");
    EXPECT_FALSE(settings.hasKey("added"));
    EXPECT_EQ(errorLines, 2);
}

TEST_F(UserDefaultTest, AnUnsyncedDirectoryIsReportedAsAFailure) {
    FaultyFileLayer faulty;
    // Comes after the rename, so the new file may already be in place; the flush still returns
    // false because the rename is not known to have reached the disk.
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

// A whole file has a header, one line per key and an end line with the number of entries. When any
// of it is off, the load saves the exact bytes under a numbered name, logs one error naming that
// copy and keeps the entries that can still be read.
TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsRecovered) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> recovered;
    };
    // An entry counts only with its newline: "b\t2" at the very end may be cut short, so it is
    // dropped, while the same line ended properly is kept. A bad escape costs only its own line,
    // so "b" survives where "a" does not. A wrong count or missing header costs no entry.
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
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbers go on through the loop, as earlier copies stay in the directory: the first
        // case gives damaged-1, the second damaged-2.
        const std::string copy = "settings.txt.damaged-" + std::to_string(++copies);
        directory.write("settings.txt", c.contents);
        errorLines = 0;
        restart();
        std::vector<std::string> keys;
        for (const auto& entry : settings.entries()) {
            keys.push_back(entry.first);
        }
        EXPECT_EQ(keys, c.recovered);
        EXPECT_EQ(directory.read(copy), c.contents);
        EXPECT_NE(lastError.find(copy), std::string::npos) << lastError;
        EXPECT_EQ(errorLines, 1);
        settings.setIntegerForKey("after", 3);
        EXPECT_TRUE(settings.flush());
        // The flush wrote a complete file, so this load finds nothing wrong and the error count
        // stays at 1.
        restart();
        EXPECT_EQ(settings.getIntegerForKey("after", 0), 3);
        EXPECT_EQ(errorLines, 1);
    }
}

TEST_F(UserDefaultTest, AReadThatFailsOnceLoadsTheProgress) {
    directory.write("settings.txt", "kobaru-settings 1\nkept\t1\nend 1\n");
    FaultyFileLayer faulty;
    // The load tries a second time after a failed read. That try succeeds here, so nothing is
    // logged or moved.
    faulty.failingReads = 1;
    settings.setFileLayer(&faulty);
    restart();
    EXPECT_EQ(settings.getIntegerForKey("kept", 0), 1);
    EXPECT_EQ(errorLines, 0);
    EXPECT_TRUE(besideTheFile().empty());
}

TEST_F(UserDefaultTest, EachUnreadableLoadMovesTheFileAsideUnderANewName) {
    settings.setStringForKey("progress", "original");
    ASSERT_TRUE(settings.flush());
    const std::string original = directory.read("settings.txt");
    FaultyFileLayer faulty;
    settings.setFileLayer(&faulty);

    // Both tries of the load fail, so the bytes are unknown and the file is moved aside by
    // renaming, which needs no read. The map starts empty.
    faulty.failingReads = 2;
    restart();
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_NE(lastError.find(directory.file("settings.txt.damaged-1")), std::string::npos) << lastError;
    settings.setStringForKey("progress", "later");
    ASSERT_TRUE(settings.flush());
    const std::string later = directory.read("settings.txt");

    // A second bad load must not reuse the first name, or the original progress would be replaced
    // by the later one.
    faulty.failingReads = 2;
    restart();
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_EQ(errorLines, 2);
    EXPECT_EQ(besideTheFile(), (std::vector<std::string>{"settings.txt.damaged-1", "settings.txt.damaged-2"}));
    EXPECT_EQ(directory.read("settings.txt.damaged-1"), original);
    EXPECT_EQ(directory.read("settings.txt.damaged-2"), later);
}

// Eight damaged loads leave five copies, the first and the latest four; 2, 3 and 4 are gone. The
// first is worth keeping because it is closest to the state before the trouble began.
TEST_F(UserDefaultTest, TheOldestAndTheNewestDamagedCopiesAreKept) {
    for (int load = 1; load <= 8; ++load) {
        directory.write("settings.txt", "garbage " + std::to_string(load));
        restart();
        // Loading waits until the settings are first used, so without this call a restart would
        // not look at the file.
        settings.entries();
    }
    EXPECT_EQ(besideTheFile(),
              (std::vector<std::string>{"settings.txt.damaged-1", "settings.txt.damaged-5", "settings.txt.damaged-6",
                                        "settings.txt.damaged-7", "settings.txt.damaged-8"}));
    EXPECT_EQ(directory.read("settings.txt.damaged-1"), "garbage 1");
    EXPECT_EQ(directory.read("settings.txt.damaged-8"), "garbage 8");
}

// The file itself parses, but a caller has found a value in it that it cannot use. The copy has to
// be asked for before the flush, which replaces those bytes, and the second request for the same
// loaded file adds no second copy.
TEST_F(UserDefaultTest, ACopyOfAnIntactFileIsKeptOnceBeforeItIsWrittenOver) {
    settings.setStringForKey("KEY_GAME_COIN", "unreadable");
    ASSERT_TRUE(settings.flush());
    const std::string original = directory.read("settings.txt");
    restart();
    settings.keepCopyOfFile("the value of KEY_GAME_COIN does not decrypt");
    settings.keepCopyOfFile("the value of KEY_GAME_COIN does not decrypt");
    settings.setStringForKey("KEY_GAME_COIN", "248");
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(besideTheFile(), (std::vector<std::string>{"settings.txt.damaged-1"}));
    EXPECT_EQ(directory.read("settings.txt.damaged-1"), original);
    EXPECT_NE(lastError.find("KEY_GAME_COIN"), std::string::npos) << lastError;
}

// If the old file could be neither moved nor copied, it is the only one left, so later flushes are
// refused rather than written over it.
TEST_F(UserDefaultTest, AFileThatCannotBeSetAsideIsNeverReplaced) {
    struct Case {
        const char* name;
        std::string contents;
        int failingReads;
        FaultyFileLayer::Step failing;
    };
    // The first case fails both reads and then the rename, so nothing is known and "kept" gives
    // its default 0. The second is readable but lacks its end line; "kept" is recovered as 1, and
    // the copy fails at creation.
    const Case cases[] = {
        {"unreadable, cannot be moved", "kobaru-settings 1\nkept\t1\nend 1\n", 2, FaultyFileLayer::Step::Rename},
        {"damaged, cannot be copied", "kobaru-settings 1\nkept\t1\n", 0, FaultyFileLayer::Step::Write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        directory.write("settings.txt", c.contents);
        FaultyFileLayer faulty;
        faulty.failingReads = c.failingReads;
        faulty.failing = c.failing;
        settings.setFileLayer(&faulty);
        restart();
        EXPECT_EQ(settings.getIntegerForKey("kept", 0), c.failingReads > 0 ? 0 : 1);
        // The disk works again from here, so the refused flush shows that the store remembers the
        // failed load instead of testing the disk anew.
        faulty.failing = FaultyFileLayer::Step::None;
        settings.setIntegerForKey("new", 2);
        EXPECT_FALSE(settings.flush());
        EXPECT_EQ(directory.read("settings.txt"), c.contents);
        EXPECT_TRUE(besideTheFile().empty());
        // The layer lives for one turn of the loop, so the store has to let go of it before the
        // turn ends.
        settings.setFileLayer(nullptr);
    }
}

// Opening a pipe without a writer would block and /dev/zero never ends, so the kind and size have
// to be checked before reading. Such entries are renamed, not copied, which is why the set-aside
// entry keeps its type.
TEST_F(UserDefaultTest, WhatIsNoRegularFileOrTooLargeIsMovedAsideUnread) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::filesystem::file_type kept;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, std::filesystem::file_type::fifo,
         "not a regular file"},
        {"directory", [&] { std::filesystem::create_directory(path); }, std::filesystem::file_type::directory,
         "not a regular file"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         std::filesystem::file_type::symlink, "not a regular file"},
        {"oversized file",
         [&] {
             directory.write("settings.txt", "kobaru-settings 1\n");
             // One byte over the limit, the smallest size that must be refused.
             std::filesystem::resize_file(path, FileLayer::kReadLimit + 1);
         },
         std::filesystem::file_type::regular, "16 MiB"},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = "settings.txt.damaged-" + std::to_string(++copies);
        c.plant();
        restart();
        EXPECT_TRUE(settings.entries().empty());
        EXPECT_NE(lastError.find(c.reason), std::string::npos) << lastError;
        EXPECT_NE(lastError.find(copy), std::string::npos) << lastError;
        EXPECT_EQ(std::filesystem::symlink_status(directory.file(copy)).type(), c.kept);
        settings.setIntegerForKey("after", 3);
        EXPECT_TRUE(settings.flush());
        EXPECT_TRUE(isRegularFile("settings.txt"));
        // Clears the file just flushed, since the next pipe, directory or link cannot be created
        // under a name in use.
        std::filesystem::remove(path);
    }
    EXPECT_EQ(std::filesystem::file_size(directory.file("settings.txt.damaged-4")), FileLayer::kReadLimit + 1);
}

// The victim does not exist at first, so a write through either link to it would create it and
// show up below.
TEST_F(UserDefaultTest, AFlushNeverWritesThroughAPlantedLink) {
    const std::string victim = directory.file("victim.txt");
    const std::string elsewhere = directory.file("elsewhere.txt");
    directory.write("elsewhere.txt", "kobaru-settings 1\nlinked\t1\nend 1\n");
    // The settings file a link to another file, the old fixed temporary name a link, and a link
    // planted at the very name the flush is about to create.
    std::filesystem::create_symlink(elsewhere, path);
    std::filesystem::create_symlink(victim, path + ".tmp");
    FaultyFileLayer faulty;
    int planted = 0;
    // Only the first name is occupied. Creation must refuse an existing entry, link or not, and
    // the flush then tries another name, which makes the hook run twice in all.
    faulty.beforeCreate = [&](const std::string& name) {
        if (planted++ == 0) {
            std::filesystem::create_symlink(victim, name);
        }
    };
    settings.setFileLayer(&faulty);
    restart();
    EXPECT_EQ(settings.getIntegerForKey("linked", 0), 0) << "a link is never read through";
    settings.setIntegerForKey("value", 2);
    ASSERT_TRUE(settings.flush());

    EXPECT_FALSE(std::filesystem::exists(victim));
    EXPECT_EQ(directory.read("elsewhere.txt"), "kobaru-settings 1\nlinked\t1\nend 1\n");
    EXPECT_TRUE(isRegularFile("settings.txt"));
    // Set aside as the link itself, not as a copy of what it points to.
    const std::filesystem::path aside = directory.file("settings.txt.damaged-1");
    ASSERT_TRUE(std::filesystem::is_symlink(aside));
    EXPECT_EQ(std::filesystem::read_symlink(aside), elsewhere);
    restart();
    EXPECT_EQ(settings.getIntegerForKey("value", 0), 2);
    EXPECT_EQ(planted, 2);
}

// Only names of the form a flush uses, with sixteen hex digits after the prefix, are cleaned up;
// another name with the same prefix is left alone. The removal happens at the first use, after
// both files were planted.
TEST_F(UserDefaultTest, TemporariesOfAnInterruptedFlushAreRemovedOnLoad) {
    directory.write("settings.txt.tmp-0123456789abcdef", "half written");
    directory.write("settings.txt.tmp-other", "not ours");
    settings.entries();
    EXPECT_EQ(besideTheFile(), std::vector<std::string>{"settings.txt.tmp-other"});
}

TEST_F(UserDefaultTest, AMissingFileIsAQuietFirstStart) {
    EXPECT_TRUE(settings.entries().empty());
    EXPECT_EQ(errorLines, 0);
    EXPECT_TRUE(besideTheFile().empty());
}

// Does without the fixture, which would set a path of its own. The name is appended with no
// separator, so the writable path has to end in one.
TEST(UserDefaultDefaults, TheFileLivesInTheWritableDirectory) {
    UserDefault& settings = UserDefault::getInstance();
    settings.reset();
    EXPECT_EQ(settings.getFilePath(), engine::FileUtils::getInstance().getWritablePath() + "settings.txt");
}
