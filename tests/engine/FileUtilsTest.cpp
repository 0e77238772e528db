#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kobaru-files-XXXXXX";
        root = mkdtemp(pattern);
        write("a/data/one.txt", "from a");
        write("b/data/one.txt", "from b");
        write("b/artworks/pic.png", "png");
        write("a/two.txt", "root file");
        files.setResourceRoots({root + "/a", root + "/b"});
    }
    void TearDown() override {
        files.reset();
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) {
        const fs::path path = fs::path(root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string root;
};

} // namespace

TEST_F(FileUtilsTest, EarlierRootsWinAndSearchPathsAreTriedInOrder) {
    EXPECT_EQ(files.getStringFromFile("data/one.txt"), "from a");
    EXPECT_EQ(files.getStringFromFile("two.txt"), "root file");
    EXPECT_FALSE(files.isFileExist("pic.png"));
    files.addSearchPath("artworks");
    EXPECT_TRUE(files.isFileExist("pic.png"));
    EXPECT_EQ(files.fullPathForFilename("pic.png"), root + "/b/artworks/pic.png");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    EXPECT_EQ(files.fullPathForFilename("nothing.txt"), "");
    EXPECT_EQ(files.getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("nothing.txt").empty());
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_FALSE(files.isFileExist("data"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    files.setWritablePath(root + "/w/deeper");
    EXPECT_EQ(files.getWritablePath(), root + "/w/deeper/");
    EXPECT_TRUE(fs::is_directory(root + "/w/deeper"));
}
