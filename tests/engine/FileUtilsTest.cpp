/*
 * Checks how file names are resolved against resource roots and search paths. The fixture lays out
 * two roots, a and b, that share one relative path, so a lookup shows which root answered. Names
 * that resolve to nothing give empty results, and the writable path is created when it is set.
 */
#include "engine/core/FileUtils.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory.write("a/data/one.txt", "from a");
        directory.write("b/data/one.txt", "from b");
        directory.write("b/artworks/pic.png", "png");
        directory.write("a/two.txt", "root file");
        files.setResourceRoots({directory.file("a"), directory.file("b")});
    }
    TempDirectory directory;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Members are destroyed in reverse order, so this goes before the directory that the roots
    // point into.
    FreshProcessState freshState;
};

} // namespace

TEST_F(FileUtilsTest, EarlierRootsWinAndSearchPathsAreTriedInOrder) {
    EXPECT_EQ(files.getStringFromFile("data/one.txt"), "from a");
    EXPECT_EQ(files.getStringFromFile("two.txt"), "root file");
    // The picture lies only in b/artworks, so the bare name resolves once "artworks" is joined to
    // each root in turn.
    EXPECT_FALSE(files.isFileExist("pic.png"));
    files.addSearchPath("artworks");
    EXPECT_TRUE(files.isFileExist("pic.png"));
    EXPECT_EQ(files.fullPathForFilename("pic.png"), directory.file("b/artworks/pic.png"));
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    EXPECT_EQ(files.fullPathForFilename("nothing.txt"), "");
    EXPECT_EQ(files.getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("nothing.txt").empty());
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // Both roots hold a directory called data, but a directory does not count as a file.
    EXPECT_FALSE(files.isFileExist("data"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    files.setWritablePath(directory.file("w/deeper"));
    EXPECT_EQ(files.getWritablePath(), directory.file("w/deeper/"));
    EXPECT_TRUE(std::filesystem::is_directory(directory.file("w/deeper")));
}
