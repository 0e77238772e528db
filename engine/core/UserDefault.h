#pragma once

#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// The persistent settings file: a string -> value map, read once on first use and written whole by
// flush(). Values are kept as text; a typed getter returns its default when the key is absent or its
// text does not read as that type.
//
// flush() writes a new temporary file of a random name beside the settings file (never an entry that
// is already there), syncs it, renames it over the old one and syncs the directory, so after a crash at
// any instant the file holds either every value of the last completed flush or every value of the one
// before. A file that cannot be used is set aside as "<file>.damaged-<n>" (the oldest copy and the newest
// kKeptDamagedCopies - 1 stay) and the game starts from the entries that could be recovered: a damaged
// file is copied, one that cannot be read even on a second try, or is no regular file (a symbolic link
// is moved as the link itself, never followed), or is over FileLayer::kReadLimit, is moved. When that
// fails the file is left untouched and flush() refuses to replace it.
//
// requestFlush() hands the write to a writer thread and returns at once, so that no frame waits for
// the disk: every read sees the new value immediately, the writer writes a snapshot of the whole map
// with the same durable sequence, and requests that arrive while a write runs are coalesced into the
// next snapshot. A failed write is logged, the map stays unsaved and the next request retries it.
// Where no thread can be started, requests write synchronously instead.
//
// Called from the main thread only; the writer thread is internal.
class UserDefault {
public:
    static constexpr size_t kKeptDamagedCopies = 5;

    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    // Setters change the map only; nothing reaches the disk before flush() or requestFlush().
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // True only when the whole map is durably on disk. A failure is logged and leaves the previous
    // file in place. Waits for a write the writer thread is running.
    bool flush();
    // Asks for the map to be written and returns without waiting (inside a Batch: at the batch's end).
    // False when the last write failed; this request retries it.
    bool requestFlush();
    // Waits until everything requested is written, retrying a write that failed: true when the whole
    // map is durably on disk on return. For going to the background, shutting down and tools.
    bool waitForWrites();
    // True when the last write failed and the map is not on disk yet.
    bool lastWriteFailed();
    // Runs on the main thread when a write fails after the previous one succeeded.
    void setWriteFailureHandler(std::function<void()> handler);
    // Off: every request writes on the caller's thread before returning (also the case when no thread
    // can be started). On by default.
    void setBackgroundWrites(bool enabled);

    // Told of every write of the map, on the thread that runs it, with the count of changes its
    // snapshot holds (see changeCount): STARTING before any byte reaches the disk, then DURABLE or
    // FAILED. For tools that check what survives a kill; it must not call back into the settings.
    enum class WriteStage { STARTING, DURABLE, FAILED };
    using WriteObserver = std::function<void(uint64_t changesHeld, WriteStage stage)>;
    void setWriteObserver(WriteObserver observer);
    // The number of changes made to the map so far: a write that holds this count holds every one.
    uint64_t changeCount();

    // While a Batch is alive no write starts, so the values set within it reach the disk together or
    // not at all; the outermost batch's end requests one write when anything asked for one.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Sets a copy of the file as it is on disk aside, once per loaded file, before anything is written
    // over it: for a file whose structure is intact but whose values the caller cannot use. `why` goes
    // into the log line.
    void keepCopyOfFile(const std::string& why);

    // Every entry as stored text, for support tools.
    const SettingsFormat::Entries& entries();

    // The file in use; by default "settings.txt" in the writable directory.
    std::string getFilePath() const;
    // Switches to another file (a test's or a support tool's); it is read on next use.
    void setFilePath(const std::string& path);
    // Routes file access through another layer (null: the real file system). Not owned.
    void setFileLayer(FileLayer* layer);
    // Forgets everything in memory and returns to the default file and file layer.
    void reset();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    ~UserDefault();

    void ensureLoaded();
    void load();
    void removeStaleTemporaries(const std::string& path);
    void keepDamagedCopy(const std::string& path, const std::string& contents);
    // The name of the new copy, or "" when none could be made.
    std::string createDamagedCopy(const std::string& path, const std::string& contents);
    void moveAside(const std::string& path, FileLayer::ReadResult why);
    void pruneDamagedCopies(const std::string& path);
    FileLayer& files() const;

    // The writer's side; every one is called with mutex_ held.
    bool startWriter(std::unique_lock<std::mutex>& lock);
    void writerLoop();
    void writeOnce(std::unique_lock<std::mutex>& lock);
    bool writeAndWait(std::unique_lock<std::mutex>& lock);
    void stopWriter(std::unique_lock<std::mutex>& lock);
    void beginBatch();
    void endBatch();
    void reportFailure();

    std::string filePath_;
    FileLayer* fileLayer_ = nullptr;
    SettingsFormat::Entries entries_;
    bool loaded_ = false;
    // An unusable file that could not be set aside stays where it is and is never replaced.
    bool protectFile_ = false;
    bool copyOfFileKept_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;     // the writer: a write is wanted, a batch ended, or stop
    std::condition_variable finished_; // waiters: a write completed
    std::thread writer_;
    bool backgroundWrites_ = true;
    bool writeWanted_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    int batchDepth_ = 0;
    uint64_t changes_ = 0;     // counts every change to the map
    uint64_t writtenUpTo_ = 0; // the change count of the newest durable write
    uint64_t writesStarted_ = 0;
    uint64_t writesFinished_ = 0;
    std::function<void()> failureHandler_;
    WriteObserver writeObserver_;
    std::string snapshot_; // the bytes of the write in progress; only one write runs at a time
};

} // namespace engine
