/*
 * Gives a test a scratch directory of its own: the constructor creates it, names passed to the
 * methods are taken relative to it, and the destructor deletes it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDirectory {
public:
    TempDirectory() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/kobaru-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDirectory() {
        std::error_code ignored;
        // A test may have taken away its own rights to the directory, and without them the entries
        // could not be removed. The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& contents) const {
        const std::filesystem::path target = file(name);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << contents;
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};
