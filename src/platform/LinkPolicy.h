#pragma once

#include <string>

// Which addresses from a downloaded house-ad list the game may act on. Anything else (script, file,
// intent and content addresses, relative or malformed text) is neither opened nor fetched.
class LinkPolicy {
public:
    // An absolute http, https or market address ("market://details?id=...").
    static bool isOpenableLink(const std::string& url);
    // An absolute http or https address with a host.
    static bool isFetchableImage(const std::string& url);
};
