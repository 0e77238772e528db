#pragma once

#include <string>
#include <vector>

// Which pages an ad web view may load inside the game: an http or https address whose host is one of
// the allowed hosts or lies below one ("cdn.ads.host" below "ads.host"). Anything else, including an
// address that merely mentions an allowed host in its path or query, is not allowed, and so is one
// whose authority holds anything but a host and a port (credentials, backslashes, white space,
// percent signs), which parsers read differently.
class AdHostFilter {
public:
    static bool isAllowed(const std::string& url, const std::vector<std::string>& hosts);
    // The host of an http or https address with a plain authority, lower case; empty for anything else.
    static std::string hostOf(const std::string& url);
};
