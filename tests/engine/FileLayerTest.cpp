/*
 * Checks FileLayer's read and create against real directory entries, made afresh in a
 * TempDirectory by both tests. Reading is held to regular files within kReadLimit, and creating to
 * names that nothing occupies yet, not even a link without a target. The results come back as enum
 * values, and sizes or contents are then compared.
 */
#include "engine/core/FileLayer.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using engine::FileLayer;

namespace {

FileLayer& files() {
    return FileLayer::system();
}

} // namespace

TEST(FileLayer, ReadsOnlyRegularFilesUpToTheLimit) {
    TempDirectory directory;
    directory.write("at-limit", "");
    // Grown by resize_file, so a file of exactly kReadLimit bytes needs no buffer of that size
    // here.
    std::filesystem::resize_file(directory.file("at-limit"), FileLayer::kReadLimit);
    directory.write("over-limit", "");
    std::filesystem::resize_file(directory.file("over-limit"), FileLayer::kReadLimit + 1);
    std::filesystem::create_directory(directory.file("directory"));
    // No process holds the write end: a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(directory.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", directory.file("zero"));
    std::filesystem::create_symlink(directory.file("nowhere"), directory.file("dangling"));
    directory.write("plain", "text");
    std::filesystem::create_symlink(directory.file("plain"), directory.file("link"));

    struct Case {
        const char* name;
        FileLayer::ReadResult result;
        size_t size;
    };
    const Case cases[] = {
        {"plain", FileLayer::ReadResult::Ok, 4},
        {"link", FileLayer::ReadResult::NotRegular, 0},
        {"at-limit", FileLayer::ReadResult::Ok, FileLayer::kReadLimit},
        {"over-limit", FileLayer::ReadResult::TooLarge, 0},
        {"directory", FileLayer::ReadResult::NotRegular, 0},
        {"pipe", FileLayer::ReadResult::NotRegular, 0},
        {"zero", FileLayer::ReadResult::NotRegular, 0},
        {"dangling", FileLayer::ReadResult::NotRegular, 0},
        {"nowhere", FileLayer::ReadResult::Missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five old characters show whether read replaces or appends: "plain" must end up with 4,
        // not 9.
        std::string contents = "stale";
        EXPECT_EQ(files().read(directory.file(c.name), contents), c.result);
        if (c.result == FileLayer::ReadResult::Ok) {
            EXPECT_EQ(contents.size(), c.size);
        }
    }
}

TEST(FileLayer, CreateNeverOpensAnExistingEntry) {
    TempDirectory directory;
    directory.write("existing", "kept");
    // An open that followed this link would create "victim", which is why its absence is checked
    // below.
    std::filesystem::create_symlink(directory.file("victim"), directory.file("dangling"));
    std::filesystem::create_symlink(directory.file("existing"), directory.file("link"));
    for (const char* name : {"existing", "dangling", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().createSynced(directory.file(name), "planted?"), FileLayer::CreateResult::Exists);
    }
    EXPECT_EQ(directory.read("existing"), "kept");
    EXPECT_FALSE(std::filesystem::exists(directory.file("victim")));

    EXPECT_EQ(files().createSynced(directory.file("new"), "bytes"), FileLayer::CreateResult::Created);
    EXPECT_EQ(directory.read("new"), "bytes");
    // Missing parent directories are a failure, not something to create on the way.
    EXPECT_EQ(files().createSynced(directory.file("no/such/dir/new"), "bytes"), FileLayer::CreateResult::Failed);
}
