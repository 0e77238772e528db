#pragma once

#include "desktop/standin/ShareFolder.h"

#include <functional>
#include <string>

// The Java side's share sheet and dialog, done by the page (DesktopJavaSide::Options):
//   share   the picture offered as a download, "kobaru-<target>.png", and the text and link in a box
//           the player can copy them from; closing the box reports the share as done
//   alert   a box with both buttons, the positive one opening the address in a new tab
void shareAsDownload(const std::string& target, const ShareInfo& info, std::function<void(bool)> done);
void alertAsBox(const std::string& title, const std::string& message, const std::string& negative,
                const std::string& positive, const std::string& url);
