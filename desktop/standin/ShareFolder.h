#pragma once

#include <string>

// What a share carries, as the game set it.
struct ShareInfo {
    std::string title;
    std::string text;
    std::string url;
    std::string imagePath;
};

// Writes a share to a new folder under root, "shares/<time>-<target>[-n]/": share.txt with the title,
// text and URL, and a copy of the picture when there is one. Returns the folder; empty, logged, when
// it could not be written. A relative picture path is looked up under the writable directory, then
// through the resource search.
std::string writeShareFolder(const std::string& root, const std::string& target, const ShareInfo& info);

// Where a share's picture is: an absolute path as it stands, a relative one under the writable
// directory, then through the resource search; empty for no picture.
std::string sharePicturePath(const std::string& imagePath);
