/*
 * Keeps string settings in memory, loads them from a file on first use and writes the whole map
 * back through a FileLayer. Setters change entries_ and raise changes_; a flush or request sets
 * writeWanted_, and writeOnce then saves a snapshot, run by the writer thread or, without one, by
 * the caller. The mutex guards what the two threads share, and the counters tell a waiter which
 * write holds its changes. Whatever swaps the file or the layer must first stop the writer,
 * because a running write uses both without the lock.
 */
#include "engine/core/UserDefault.h"

#include "engine/core/FileUtils.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SettingsSiblings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "settings.txt";
// A name is taken only by chance or by a planted entry; a few fresh ones are plenty.
constexpr int kNameAttempts = 8;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Emscripten built without pthreads cannot start a std::thread, so requests there take the
// synchronous path.
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

// Accepts text only when the number uses up all of it: "12" reads as 12, while "12abc" stops at
// the "a" and fails. A value outside the type's range fails through the error code, and the
// getters then return their default.
template <typename Number> bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = [&] {
        if constexpr (std::is_floating_point_v<Number>) {
            return FloatChars::read(text.data(), end, out);
        } else {
            return std::from_chars(text.data(), end, out);
        }
    }();
    return error == std::errc() && stop == end && !text.empty();
}

// The longest result, a negative double with 17 digits and a three-digit exponent, takes 24
// characters plus the terminator, so it fits the buffer.
template <typename Number> std::string formatExact(Number value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    return buffer;
}

} // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    // Registered once, on the first call. The lambda needs no capture because instance is static,
    // and being built second the registration is destroyed before the instance.
    static const ProcessState::Registration registration("UserDefault", ResetRegistry::Level::Engine,
                                                         [] { instance.reset(); });
    return instance;
}

FileLayer& UserDefault::files() const {
    return fileLayer_ ? *fileLayer_ : FileLayer::system();
}

std::string UserDefault::getFilePath() const {
    return filePath_.empty() ? FileUtils::getInstance().getWritablePath() + kFileName : filePath_;
}

// The writer has to be joined here: destroying a joinable std::thread ends the program. Outside a
// batch, a write already wanted is still carried out before the thread leaves.
UserDefault::~UserDefault() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopWriter(lock);
}

void UserDefault::setFilePath(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    // What was asked for still goes to the old file.
    stopWriter(lock);
    filePath_ = path;
    entries_.clear();
    loaded_ = false;
    protectFile_ = false;
    copyOfFileKept_ = false;
    failed_ = false;
    // changes_ keeps counting across files, so the mark is raised to it. Otherwise waitForWrites
    // would take the old file's changes for unsaved ones and write the new file.
    writtenUpTo_ = changes_;
}

void UserDefault::setFileLayer(FileLayer* layer) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A running write holds a reference to the current layer without the lock, so it must finish
    // before the pointer changes.
    stopWriter(lock);
    fileLayer_ = layer;
}

void UserDefault::reset() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopWriter(lock);
    filePath_.clear();
    fileLayer_ = nullptr;
    entries_.clear();
    loaded_ = false;
    protectFile_ = false;
    copyOfFileKept_ = false;
    backgroundWrites_ = kThreadsAvailable;
    writeWanted_ = false;
    failed_ = false;
    // A Batch that outlives the reset finds the depth at zero, which endBatch accepts without
    // going negative.
    batchDepth_ = 0;
    writtenUpTo_ = changes_;
    failureHandler_ = nullptr;
    writeObserver_ = nullptr;
}

void UserDefault::setBackgroundWrites(bool enabled) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!enabled) {
        // The running thread has to go, not just the flag: startWriter answers true for a live
        // writer before it looks at backgroundWrites_.
        stopWriter(lock);
    }
    backgroundWrites_ = enabled && kThreadsAvailable;
}

void UserDefault::setWriteFailureHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    failureHandler_ = std::move(handler);
}

void UserDefault::setWriteObserver(WriteObserver observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    writeObserver_ = std::move(observer);
}

uint64_t UserDefault::changeCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) {
        // Set before the read, so a load that recovers nothing still counts as done and is not
        // repeated until setFilePath or reset clears the flag.
        loaded_ = true;
        load();
    }
}

// Fills entries_ from the file and decides what becomes of a file it cannot use. A missing file
// just means an empty map; an unusable one is moved aside, also leaving the map empty; a damaged
// one gives up the entries that still parse and is copied.
void UserDefault::load() {
    const std::string path = getFilePath();
    // A write cut short before its rename can leave a temporary behind; they are cleared before
    // the settings file itself is read.
    removeStaleTemporaries(path);
    std::string contents;
    FileLayer::ReadResult result = files().read(path, contents);
    if (result == FileLayer::ReadResult::Failed) {
        Log::warn(kTag, "cannot read %s; trying once more", path.c_str());
        result = files().read(path, contents);
    }
    switch (result) {
    case FileLayer::ReadResult::Missing:
        return;
    case FileLayer::ReadResult::Failed:
    case FileLayer::ReadResult::NotRegular:
    case FileLayer::ReadResult::TooLarge:
        moveAside(path, result);
        copyOfFileKept_ = true;
        return;
    case FileLayer::ReadResult::Ok:
        break;
    }
    SettingsFormat::Parsed parsed = SettingsFormat::parse(contents);
    // Taken over before the damage is handled, because the log line there reports entries_.size().
    entries_ = std::move(parsed.entries);
    if (!parsed.intact) {
        keepDamagedCopy(path, contents);
        copyOfFileKept_ = true;
    }
}

void UserDefault::removeStaleTemporaries(const std::string& path) {
    for (const std::string& temporary : SettingsSiblings::temporaries(path)) {
        files().remove(temporary);
    }
}

// Tries fresh names until a copy is made. A failure ends the loop at once, and any other result
// than Created moves on to the next name, up to kNameAttempts. Older copies are pruned only after
// the new one exists, so a failed attempt deletes nothing.
std::string UserDefault::createDamagedCopy(const std::string& path, const std::string& contents) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = SettingsSiblings::nextDamagedCopyName(path);
        const FileLayer::CreateResult created = files().createSynced(name, contents);
        if (created == FileLayer::CreateResult::Failed) {
            break;
        }
        if (created == FileLayer::CreateResult::Created) {
            pruneDamagedCopies(path);
            return name;
        }
    }
    return {};
}

void UserDefault::keepDamagedCopy(const std::string& path, const std::string& contents) {
    const std::string copy = createDamagedCopy(path, contents);
    // Without a copy the file holds the only record of the damaged bytes, so writeOnce must refuse
    // to replace it.
    protectFile_ = copy.empty();
    if (protectFile_) {
        Log::error(kTag,
                   "settings file %s is damaged: recovered %zu entries; could not keep a copy, so the file is left as "
                   "it is and nothing will be saved",
                   path.c_str(), entries_.size());
        return;
    }
    Log::error(kTag, "settings file %s is damaged: recovered %zu entries; the original is kept as %s", path.c_str(),
               entries_.size(), copy.c_str());
}

// Copies the bytes on disk, not entries_, so unsaved changes are not part of the copy. When load()
// has already set the file aside, the flag makes this a no-op; a missing file leaves nothing to
// keep.
void UserDefault::keepCopyOfFile(const std::string& why) {
    ensureLoaded();
    if (copyOfFileKept_) {
        return;
    }
    copyOfFileKept_ = true;
    const std::string path = getFilePath();
    std::string contents;
    const FileLayer::ReadResult read = files().read(path, contents);
    if (read == FileLayer::ReadResult::Missing) {
        return;
    }
    const std::string copy = read == FileLayer::ReadResult::Ok ? createDamagedCopy(path, contents) : std::string();
    // Locked only now, after the disk work, because writeOnce reads protectFile_ under the mutex
    // on the writer thread.
    std::lock_guard<std::mutex> lock(mutex_);
    protectFile_ = copy.empty();
    if (protectFile_) {
        Log::error(kTag,
                   "settings file %s: %s; could not keep a copy, so the file is left as it is and nothing will be "
                   "saved",
                   path.c_str(), why.c_str());
        return;
    }
    Log::error(kTag, "settings file %s: %s; the file as it was is kept as %s", path.c_str(), why.c_str(), copy.c_str());
}

void UserDefault::moveAside(const std::string& path, FileLayer::ReadResult why) {
    // Moved aside rather than overwritten by the next flush: its bytes may still be recoverable.
    const std::string copy = SettingsSiblings::nextDamagedCopyName(path);
    protectFile_ = !files().rename(path, copy);
    if (protectFile_) {
        Log::error(kTag,
                   "settings file %s: %s; starting with empty settings; could not move it to %s, so it is left as it "
                   "is and nothing will be saved",
                   path.c_str(), FileLayer::describe(why), copy.c_str());
        return;
    }
    Log::error(kTag, "settings file %s: %s; starting with empty settings; the file is kept as %s", path.c_str(),
               FileLayer::describe(why), copy.c_str());
    pruneDamagedCopies(path);
}

void UserDefault::pruneDamagedCopies(const std::string& path) {
    // The oldest copy stays with the newest: when damage recurs, it is the one likely to hold the
    // progress from before the trouble began.
    const std::vector<std::string> copies = SettingsSiblings::damagedCopies(path);
    // Relies on the list running from oldest to newest. With seven copies and a limit of five,
    // indexes 1 and 2 are removed and 0, 3, 4, 5 and 6 stay; with five or fewer the loop does
    // nothing.
    for (size_t i = 1; i + kKeptDamagedCopies - 1 < copies.size(); ++i) {
        files().remove(copies[i]);
    }
}

bool UserDefault::flush() {
    ensureLoaded();
    std::unique_lock<std::mutex> lock(mutex_);
    return writeAndWait(lock);
}

bool UserDefault::requestFlush() {
    ensureLoaded();
    std::unique_lock<std::mutex> lock(mutex_);
    // The new write has not run yet, so on the asynchronous path the answer can only be about the
    // one before it.
    const bool lastWriteSucceeded = !failed_;
    // A write already wanted has woken the writer (or the batch's end will): no second wake-up.
    const bool alreadyWanted = writeWanted_;
    writeWanted_ = true;
    if (batchDepth_ > 0) {
        return lastWriteSucceeded;
    }
    // A thread started here needs no wake-up even if a write was already wanted: it tests the
    // condition before it first sleeps.
    if (startWriter(lock)) {
        if (!alreadyWanted) {
            // Woken after the unlock, the writer finds the mutex free instead of blocking on it again.
            lock.unlock();
            wake_.notify_one();
        }
        return lastWriteSucceeded;
    }
    writeOnce(lock);
    return !failed_;
}

// Unsaved changes, an earlier failure or a pending request call for a full write. Otherwise at
// most a repeat write of an already saved map is running: with 7 started and 6 finished it waits
// for the seventh, and with both at 7 it returns at once.
bool UserDefault::waitForWrites() {
    ensureLoaded();
    std::unique_lock<std::mutex> lock(mutex_);
    if (changes_ > writtenUpTo_ || failed_ || writeWanted_) {
        return writeAndWait(lock);
    }
    const uint64_t started = writesStarted_;
    finished_.wait(lock, [&] { return writesFinished_ >= started; });
    return !failed_;
}

bool UserDefault::lastWriteFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

bool UserDefault::writeAndWait(std::unique_lock<std::mutex>& lock) {
    writeWanted_ = true;
    const uint64_t target = changes_;
    // Waiting here would never end: the writer holds back while a batch is open, and the thread
    // that must close the batch would be the one asleep.
    if (batchDepth_ > 0) {
        Log::warn(kTag, "a flush inside a batch is written when the batch ends");
        return !failed_;
    }
    if (!startWriter(lock)) {
        writeOnce(lock);
        return !failed_ && writtenUpTo_ >= target;
    }
    // Writes run one after another, so the next one to start holds everything set so far.
    const uint64_t ticket = writesStarted_ + 1;
    wake_.notify_one();
    finished_.wait(lock, [&] { return writesFinished_ >= ticket; });
    return !failed_ && writtenUpTo_ >= target;
}

bool UserDefault::startWriter(std::unique_lock<std::mutex>&) {
    if (writer_.joinable()) {
        return true;
    }
    if (!backgroundWrites_) {
        return false;
    }
    // Created here, on the main thread, so that the queue takes this thread as the main one.
    MainThreadQueue::getInstance();
    try {
        writer_ = std::thread(&UserDefault::writerLoop, this);
    } catch (const std::system_error& error) {
        Log::warn(kTag, "no writer thread (%s); settings are written on the caller's thread", error.what());
        // Stays off after a failed start, so later requests do not try again until
        // setBackgroundWrites(true) or reset().
        backgroundWrites_ = false;
        return false;
    }
    return true;
}

void UserDefault::stopWriter(std::unique_lock<std::mutex>& lock) {
    if (!writer_.joinable()) {
        return;
    }
    stopping_ = true;
    wake_.notify_all();
    // The writer needs the mutex to leave its wait and to finish a write, so joining with the lock
    // held would deadlock.
    lock.unlock();
    writer_.join();
    lock.lock();
    // Cleared for the next writer, which would otherwise leave as soon as it had nothing to write.
    stopping_ = false;
}

void UserDefault::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (writeWanted_ && batchDepth_ == 0); });
        // A wanted write goes before the stop, so stopWriter drains pending work. Inside an open
        // batch the writer leaves without writing and writeWanted_ stays set.
        if (writeWanted_ && batchDepth_ == 0) {
            writeOnce(lock);
        } else if (stopping_) {
            return;
        }
    }
}

// Takes the snapshot under the lock, does the disk work without it and records the outcome under
// it again. Must be entered with the lock held, and returns with it held.
void UserDefault::writeOnce(std::unique_lock<std::mutex>& lock) {
    // Cleared before the snapshot, so a request that arrives during the disk work sets it again
    // and gets a write of its own.
    writeWanted_ = false;
    writing_ = true;
    ++writesStarted_;
    // Read under the same lock as the entries, so the count matches the snapshot. If upTo is 12
    // and two setters run during the write, changes_ is 14 and writtenUpTo_ becomes 12, leaving
    // the map unsaved.
    const uint64_t upTo = changes_;
    const bool refused = protectFile_;
    const std::string path = getFilePath();
    FileLayer& layer = files();
    if (!refused) {
        SettingsFormat::serialize(entries_, snapshot_);
    }
    const WriteObserver observer = refused ? nullptr : writeObserver_;
    // Setters take this mutex, so holding it through the disk work would stall the main thread.
    lock.unlock();
    bool written = false;
    if (refused) {
        Log::error(kTag, "flush refused: %s could not be set aside and is kept as it is", path.c_str());
    } else {
        if (observer) {
            observer(upTo, WriteStage::STARTING);
        }
        written = layer.replaceSynced(path, snapshot_);
        if (!written) {
            Log::error(kTag, "flush failed: cannot replace %s durably; kept in memory and tried again later",
                       path.c_str());
        }
        if (observer) {
            observer(upTo, written ? WriteStage::DURABLE : WriteStage::FAILED);
        }
    }
    lock.lock();
    writing_ = false;
    ++writesFinished_;
    // Only the step from success to failure is reported: three failures in a row post one message.
    // A refused write counts as failed too.
    const bool newlyFailed = !written && !failed_;
    failed_ = !written;
    if (written) {
        writtenUpTo_ = std::max(writtenUpTo_, upTo);
    }
    finished_.notify_all();
    if (newlyFailed) {
        MainThreadQueue::getInstance().post([] { UserDefault::getInstance().reportFailure(); });
    }
}

void UserDefault::reportFailure() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied out and called without the lock, because a handler that calls back into the
        // settings would deadlock on the non-recursive mutex.
        handler = failureHandler_;
    }
    if (handler) {
        handler();
    }
}

UserDefault::Batch::Batch() {
    UserDefault::getInstance().beginBatch();
}

UserDefault::Batch::~Batch() {
    UserDefault::getInstance().endBatch();
}

void UserDefault::beginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++batchDepth_;
}

void UserDefault::endBatch() {
    std::unique_lock<std::mutex> lock(mutex_);
    // With two nested batches the inner end lowers the depth to 1 and returns; the outer one
    // reaches 0 and writes, if anything asked for it.
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !writeWanted_) {
        return;
    }
    if (startWriter(lock)) {
        lock.unlock();
        wake_.notify_one();
    } else {
        writeOnce(lock);
    }
}

// Returns the live map, so later setters show through the reference and setFilePath or reset
// empties it.
const SettingsFormat::Entries& UserDefault::entries() {
    ensureLoaded();
    return entries_;
}

// The getters read without the mutex: the map is changed on the main thread only, and the writer
// merely reads it.
bool UserDefault::hasKey(const std::string& key) {
    ensureLoaded();
    return entries_.count(key) != 0;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return defaultValue;
    }
    // Only these exact spellings count; a stored "1" or "True" gives the default.
    if (found->second == "true") {
        return true;
    }
    if (found->second == "false") {
        return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    int value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    float value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    double value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    return found == entries_.end() ? defaultValue : found->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // The typed setters all end in setStringForKey, which alone does the loading, locking and
    // counting.
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // 9 significant digits bring every float back exactly.
    setStringForKey(key, formatExact(value, 9));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // 17 significant digits identify every double: 0.1 is stored as 0.10000000000000001 and reads
    // back as the same value.
    setStringForKey(key, formatExact(value, 17));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Loading has to come first, since load() replaces the whole map and would drop a value set
    // before it.
    ensureLoaded();
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[key] = value;
    // Counts even when the value is the same as before.
    ++changes_;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    std::lock_guard<std::mutex> lock(mutex_);
    // Removing an absent key is no change, so it does not make the map look unsaved.
    if (entries_.erase(key) != 0) {
        ++changes_;
    }
}

} // namespace engine
