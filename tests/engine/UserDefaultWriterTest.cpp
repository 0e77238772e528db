/*
 * Tests how settings reach the disk through a writer thread, using the real file system behind a
 * gate that can freeze a write midway. The tests share the process-wide UserDefault instance,
 * which the fixture points at a file in a temporary directory and resets afterwards. A test saves
 * keys, asks for a flush, waits for the writer where there is one, and then parses the file
 * itself. The gate's state is touched by both the test thread and the writer thread, so one mutex
 * guards it and one condition variable announces its changes.
 */
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using engine::FileLayer;
using engine::UserDefault;

namespace {

// The real file system, with a gate that can hold a write just before its temporary is created (so a
// test can act while the writer thread is busy) and a switch that fails the rename.
class GatedFileLayer : public FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override { return real().read(path, contents); }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        return real().writeSynced(path, bytes);
    }
    // The start is counted before the wait, so a test in waitForStartedWrites wakes while this
    // write is still held. Once the gate opens, the real create runs with the mutex held, so the
    // other locking methods block until it returns.
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++started_;
        changed_.notify_all();
        // Waiting gives up the mutex, which lets release() take it. With the gate open the
        // predicate is true at once and the write passes straight through.
        changed_.wait(lock, [this] { return open_; });
        return real().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // With the switch on, the real rename is not reached, so the target file keeps what it
        // had.
        return !failRename_ && real().rename(from, to);
    }
    bool syncDirectory(const std::string& directory) override { return real().syncDirectory(directory); }
    bool remove(const std::string& path) override { return real().remove(path); }

    void hold() { setOpen(false); }
    void release() { setOpen(true); }
    void failRenames(bool fail) {
        std::lock_guard<std::mutex> lock(mutex_);
        failRename_ = fail;
    }
    // Blocks until `count` writes have reached the gate.
    void waitForStartedWrites(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // At least `count`, not exactly: a number already passed returns at once instead of
        // blocking.
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    int startedWrites() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }

private:
    void setOpen(bool open) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = open;
        // Held writes and waiting tests share this condition variable, so all of them are woken
        // and each rechecks its own predicate.
        changed_.notify_all();
    }
    static FileLayer& real() { return FileLayer::system(); }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    bool failRename_ = false;
    // Counts attempts, including those whose rename fails later, and is not reset within a test.
    int started_ = 0;
};

class UserDefaultWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer goes in before the path, so the gate is in place when the settings are pointed
        // at the test's file.
        settings.setFileLayer(&layer);
        settings.setFilePath(path);
    }
    void TearDown() override {
        // The gate opens first: a test that ended with it closed would leave the writer stuck in
        // createSynced. The reset comes while `layer` still exists, because settings was given its
        // address.
        layer.release();
        settings.reset();
    }
    engine::SettingsFormat::Entries onDisk() const {
        // Reads the file past both UserDefault and the gate, so a value held only in memory cannot
        // pass for a written one.
        return engine::SettingsFormat::parse(directory.read("settings.txt")).entries;
    }

    TempDirectory directory;
    // Initialised from `directory`, so it has to be declared after it.
    const std::string path = directory.file("settings.txt");
    GatedFileLayer layer;
    UserDefault& settings = UserDefault::getInstance();
    FreshProcessState freshState;
};

} // namespace

TEST_F(UserDefaultWriterTest, ARequestReturnsWhileTheWriteRunsAndLaterRequestsShareOneSnapshot) {
    layer.hold();
    settings.setIntegerForKey("KEY_A", 1);
    EXPECT_TRUE(settings.requestFlush());
    // Without this wait the requests below could join the first snapshot, and the number of writes
    // would depend on timing.
    layer.waitForStartedWrites(1);

    // The writer is stuck in its write; the game goes on reading and saving.
    EXPECT_EQ(settings.getIntegerForKey("KEY_A"), 1);
    // KEY_B passes through 2, 3 and 4 while the first write is held. Only the last value is in the
    // second snapshot.
    for (int value = 2; value <= 4; ++value) {
        settings.setIntegerForKey("KEY_B", value);
        EXPECT_TRUE(settings.requestFlush());
    }
    EXPECT_EQ(settings.getIntegerForKey("KEY_B"), 4);

    layer.release();
    EXPECT_TRUE(settings.waitForWrites());
    EXPECT_EQ(layer.startedWrites(), 2) << "three requests during a write make one more write";
    EXPECT_EQ(onDisk(), (engine::SettingsFormat::Entries{{"KEY_A", "1"}, {"KEY_B", "4"}}));
}

TEST_F(UserDefaultWriterTest, AFailedWriteIsReportedOnceKeptAndRetried) {
    int reports = 0;
    settings.setWriteFailureHandler([&reports] { ++reports; });
    layer.failRenames(true);
    settings.setIntegerForKey("KEY_A", 1);
    EXPECT_TRUE(settings.requestFlush()) << "nothing had failed yet";
    EXPECT_FALSE(settings.waitForWrites());
    EXPECT_TRUE(settings.lastWriteFailed());
    settings.setIntegerForKey("KEY_A", 2);
    EXPECT_FALSE(settings.requestFlush()) << "the caller hears of the failed write";
    EXPECT_FALSE(settings.waitForWrites());
    // The reports are counted after the main-thread queue has run, so one posted there has been
    // delivered.
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(reports, 1) << "one report for a run of failures";
    EXPECT_TRUE(directory.read("settings.txt").empty());

    // Going to the background retries it, with nothing lost meanwhile.
    layer.failRenames(false);
    // No new request is made: the wait itself writes what the failures left behind, which is the
    // later value 2.
    EXPECT_TRUE(settings.waitForWrites());
    EXPECT_FALSE(settings.lastWriteFailed());
    EXPECT_EQ(onDisk(), (engine::SettingsFormat::Entries{{"KEY_A", "2"}}));

    // A failure after a success is news again.
    layer.failRenames(true);
    settings.setIntegerForKey("KEY_A", 3);
    // Unlike requestFlush, this returns the outcome of its own write.
    EXPECT_FALSE(settings.flush());
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(reports, 2);
}

TEST_F(UserDefaultWriterTest, ABatchIsWrittenWholeOnceItEnds) {
    // Synchronous writes make the order visible: without the batch the first request would write.
    settings.setBackgroundWrites(false);
    {
        const UserDefault::Batch batch;
        settings.setIntegerForKey("KEY_OWNED", 1);
        EXPECT_TRUE(settings.requestFlush());
        {
            const UserDefault::Batch inner;
            settings.setIntegerForKey("KEY_COIN", 500);
            EXPECT_TRUE(settings.requestFlush());
        }
        EXPECT_EQ(layer.startedWrites(), 0) << "nothing is written before the outermost batch ends";
    }
    // The two requests made inside the nested batches end up as one write.
    EXPECT_EQ(layer.startedWrites(), 1);
    EXPECT_EQ(onDisk(), (engine::SettingsFormat::Entries{{"KEY_COIN", "500"}, {"KEY_OWNED", "1"}}));
}

TEST_F(UserDefaultWriterTest, WithoutAThreadARequestIsDurableOnReturn) {
    settings.setBackgroundWrites(false);
    settings.setIntegerForKey("KEY_A", 7);
    EXPECT_TRUE(settings.requestFlush());
    EXPECT_EQ(onDisk(), (engine::SettingsFormat::Entries{{"KEY_A", "7"}}));
}

TEST_F(UserDefaultWriterTest, SwitchingFilesFinishesTheRequestedWriteFirst) {
    layer.hold();
    settings.setIntegerForKey("KEY_A", 1);
    settings.requestFlush();
    layer.waitForStartedWrites(1);
    layer.release();
    // The gate is open again by now. Switching waits for the write in progress, so a closed gate
    // would block here for good.
    settings.setFilePath(directory.file("other.txt"));
    EXPECT_EQ(onDisk(), (engine::SettingsFormat::Entries{{"KEY_A", "1"}}));
    // Values belong to their file: the new path starts without the key saved under the old one.
    EXPECT_FALSE(settings.hasKey("KEY_A"));
}
