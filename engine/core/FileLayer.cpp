/*
 * Reads small regular files and replaces files durably through POSIX calls. Reading checks the
 * entry by path, opens it, checks the open descriptor again and then copies the bytes under a size
 * limit. Replacing is built from the virtual single-step operations, so a substituted layer can
 * make one step fail: create a synced temporary, rename it over the target, sync the directory.
 * That order matters, because the rename must not expose bytes that have not reached the device.
 * The system layer holds no data of its own; each call opens and closes its own descriptor.
 */
#include "engine/core/FileLayer.h"

#include "engine/core/SettingsSiblings.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// A taken name is tried again under another; more than a few taken in a row is not chance.
constexpr int kTemporaryNameAttempts = 8;

// Repeats an open that a signal interrupted. O_CLOEXEC keeps the descriptor from leaking into a
// program started by exec, and mode matters only when the flags include O_CREAT.
int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes every byte, syncs and closes `fd`; false when any step fails.
bool writeAllAndClose(int fd, std::string_view bytes) {
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A write may take only part of the bytes, so the loop goes on with the rest. Zero
        // progress counts as failure, which keeps the loop from spinning.
        ok = count > 0;
        if (ok) {
            bytes.remove_prefix(static_cast<size_t>(count));
        }
    }
    // The sync is skipped once a write has failed, but the close comes first in its expression and
    // so runs either way, releasing the descriptor.
    ok = ok && ::fsync(fd) == 0;
    // A failed close can mean a failed write on some file systems.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

FileLayer::ReadResult classify(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        return FileLayer::ReadResult::NotRegular;
    }
    // The limit itself is allowed: 16777216 bytes is Ok, 16777217 is TooLarge.
    return static_cast<unsigned long long>(status.st_size) > FileLayer::kReadLimit ? FileLayer::ReadResult::TooLarge
                                                                                   : FileLayer::ReadResult::Ok;
}

class PosixFileLayer final : public FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override {
        // Looked at before opening, so that a device is never opened at all. A link is not followed:
        // what it points to is not this file's to read.
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        }
        if (const ReadResult kind = classify(status); kind != ReadResult::Ok) {
            return kind;
        }
        // Non-blocking, so that a pipe swapped in after the check cannot hold the open.
        const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            // With O_NOFOLLOW, ELOOP is how open reports a link that took the path after the lstat
            // check.
            if (errno == ELOOP) {
                return ReadResult::NotRegular;
            }
            return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        }
        // The path may name another file by now, so the type and size are judged again on what was
        // really opened.
        ReadResult result = ::fstat(fd, &status) == 0 ? classify(status) : ReadResult::Failed;
        if (result == ReadResult::Ok) {
            result = readAll(fd, contents);
        }
        ::close(fd);
        return result;
    }

    bool writeSynced(const std::string& path, std::string_view bytes) override {
        // The 0600 mode applies only when the file is created; an existing one keeps its
        // permissions.
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        return fd >= 0 && writeAllAndClose(fd, bytes);
    }

    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        // O_EXCL makes the open fail on an existing entry, so the unlink after a failed write
        // removes a file this call created.
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0) {
            return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
        }
        if (!writeAllAndClose(fd, bytes)) {
            ::unlink(path.c_str());
            return CreateResult::Failed;
        }
        return CreateResult::Created;
    }

    bool rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    bool syncDirectory(const std::string& directory) override {
        const int fd = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return false;
        }
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }

    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

private:
    // Stops one byte past the limit, so a file that grows while it is read is refused too.
    static ReadResult readAll(int fd, std::string& contents) {
        contents.clear();
        char buffer[16384];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                return ReadResult::Failed;
            }
            if (count == 0) {
                return ReadResult::Ok;
            }
            contents.append(buffer, static_cast<size_t>(count));
            if (contents.size() > kReadLimit) {
                contents.clear();
                return ReadResult::TooLarge;
            }
        }
    }
};

} // namespace

bool FileLayer::replaceSynced(const std::string& path, std::string_view bytes) {
    std::string temporary;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && temporary.empty(); ++attempt) {
        const std::string name = SettingsSiblings::temporaryName(path);
        switch (createSynced(name, bytes)) {
        case CreateResult::Created:
            temporary = name;
            break;
        // This continues the for loop with another name, while the break above leaves only the
        // switch; the loop then ends because temporary is no longer empty.
        case CreateResult::Exists:
            continue;
        case CreateResult::Failed:
            return false;
        }
    }
    if (temporary.empty()) {
        return false;
    }
    if (!rename(temporary, path)) {
        remove(temporary);
        return false;
    }
    const size_t slash = path.rfind('/');
    // The directory to sync comes from the path: "a/b" gives "a", "/b" gives "/", and "b" gives
    // ".".
    return syncDirectory(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

const char* FileLayer::describe(ReadResult result) {
    switch (result) {
    case ReadResult::Ok:
        return "read";
    case ReadResult::Missing:
        return "no such file";
    case ReadResult::Failed:
        return "cannot read the file";
    case ReadResult::NotRegular:
        return "not a regular file";
    case ReadResult::TooLarge:
        static_assert(kReadLimit == 16 * 1024 * 1024, "the phrase names the limit");
        return "larger than the 16 MiB limit";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "cannot read the file";
}

FileLayer& FileLayer::system() {
    static PosixFileLayer layer;
    return layer;
}

} // namespace engine
