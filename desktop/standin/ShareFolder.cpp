/*
 * Writes a share to disk as a folder of its own. writeShareFolder gets a fresh folder from
 * newFolder, writes the text file, then copies the picture that sharePicturePath finds; the first
 * step to fail is logged and ends the share with an empty result. File system errors come back as
 * error codes, which are tested after each step.
 */
#include "desktop/standin/ShareFolder.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "share";

fs::path newFolder(const fs::path& shares, const std::string& target, std::error_code& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::create_directories(shares, error);
    // create_directory returns false without an error when the folder exists, so a second share to
    // "mail" within the same second gets "-mail-2". A real error ends the loop and gives an empty
    // path.
    for (int attempt = 1; !error; ++attempt) {
        const fs::path folder = shares / (std::string(stamp) + "-" + target +
                                          (attempt == 1 ? std::string() : "-" + std::to_string(attempt)));
        if (fs::create_directory(folder, error)) {
            return folder;
        }
    }
    return {};
}

} // namespace

std::string sharePicturePath(const std::string& imagePath) {
    if (imagePath.empty() || fs::path(imagePath).is_absolute()) {
        return imagePath;
    }
    const std::string writable = engine::FileUtils::getInstance().getWritablePath() + imagePath;
    std::error_code ignored;
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file and goes on to the resource search.
    if (fs::is_regular_file(writable, ignored)) {
        return writable;
    }
    return engine::FileUtils::getInstance().fullPathForFilename(imagePath);
}

std::string writeShareFolder(const std::string& root, const std::string& target, const ShareInfo& info) {
    std::error_code error;
    const fs::path folder = newFolder(fs::path(root) / "shares", target, error);
    if (folder.empty()) {
        engine::Log::warn(kTag, "no folder for the share under %s: %s", root.c_str(), error.message().c_str());
        return {};
    }
    std::ofstream text(folder / "share.txt", std::ios::binary);
    text << "title: " << info.title << "\ntext: " << info.text << "\nurl: " << info.url << "\n";
    // Closed before the test, because buffered text may reach the disk only now and a failed flush
    // shows in the stream's state.
    text.close();
    if (!text) {
        engine::Log::warn(kTag, "could not write %s", (folder / "share.txt").c_str());
        return {};
    }
    const std::string picture = sharePicturePath(info.imagePath);
    if (!info.imagePath.empty()) {
        if (picture.empty() || !fs::copy_file(picture, folder / fs::path(picture).filename(),
                                              fs::copy_options::overwrite_existing, error)) {
            engine::Log::warn(kTag, "the picture %s could not be copied", info.imagePath.c_str());
            return {};
        }
    }
    return folder.string();
}
