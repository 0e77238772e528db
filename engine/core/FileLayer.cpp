#include "engine/core/FileLayer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixFileLayer final : public FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override {
        const int fd = openRetrying(path.c_str(), O_RDONLY);
        if (fd < 0) {
            return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        }
        contents.clear();
        char buffer[16384];
        bool ok = true;
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                ok = false;
            }
            if (count <= 0) {
                break;
            }
            contents.append(buffer, static_cast<size_t>(count));
        }
        ::close(fd);
        return ok ? ReadResult::Ok : ReadResult::Failed;
    }

    bool writeSynced(const std::string& path, std::string_view bytes) override {
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            return false;
        }
        bool ok = true;
        while (ok && !bytes.empty()) {
            const ssize_t count = ::write(fd, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            ok = count > 0;
            if (ok) {
                bytes.remove_prefix(static_cast<size_t>(count));
            }
        }
        ok = ok && ::fsync(fd) == 0;
        // A failed close can mean a failed write on some file systems.
        ok = ::close(fd) == 0 && ok;
        return ok;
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
};

} // namespace

FileLayer& FileLayer::system() {
    static PosixFileLayer layer;
    return layer;
}

} // namespace engine
