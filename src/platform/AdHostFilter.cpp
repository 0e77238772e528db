#include "platform/AdHostFilter.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

struct Authority {
    std::string scheme;
    std::string host;
};

bool isPort(const std::string& digits) {
    return !digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos &&
           std::stoi(digits) <= 65535;
}

// Whether the address, read as text, has an authority that every parser reads alike: a host name or
// bracketed IP literal and an optional port, nothing else. Browsers and libcurl disagree on
// backslashes ("https://evil.example\@ads.host/" is evil.example to one, ads.host to the other), on
// credentials, on white space they strip and on percent-encoded hosts, so none of those pass. Fills
// in the scheme and the host, both lower case.
// A host whose last label is a number is an IPv4 address to every parser, and they widen shorthand
// ("127.1", "0x7f.0.0.1") alike; only the four plain decimal parts are taken as they stand.
bool isPlainIpv4OrName(const std::string& host) {
    const std::string last = host.substr(host.rfind('.') == std::string::npos ? 0 : host.rfind('.') + 1);
    const bool numeric = !last.empty() && (std::isdigit(static_cast<unsigned char>(last[0])) != 0);
    if (!numeric) {
        return true;
    }
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string part = host.substr(start, dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            (part.size() > 1 && part[0] == '0') || std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (dot == host.size()) {
            return parts == 4;
        }
        start = dot + 1;
    }
}

bool hasPlainAuthority(const std::string& url, Authority& parts) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    const size_t slashes = url.find("://");
    if (slashes == std::string::npos) {
        return false;
    }
    const size_t start = slashes + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::string authority = url.substr(start, end - start);
    size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string::npos || authority.find_first_not_of("0123456789abcdefABCDEF:.", 1) != hostEnd) {
            return false;
        }
        ++hostEnd;
    } else {
        hostEnd = std::find_if_not(authority.begin(), authority.end(), isHostCharacter) - authority.begin();
    }
    if (hostEnd == 0) {
        return false;
    }
    if (hostEnd < authority.size() && (authority[hostEnd] != ':' || !isPort(authority.substr(hostEnd + 1)))) {
        return false;
    }
    if (authority.front() != '[' && !isPlainIpv4OrName(authority.substr(0, hostEnd))) {
        return false;
    }
    parts.scheme = lower(url.substr(0, slashes));
    parts.host = lower(authority.substr(0, hostEnd));
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string AdHostFilter::hostOf(const std::string& url) {
    // Only a plain authority passes, so the host is read straight from the text.
    Authority parts;
    if (!hasPlainAuthority(url, parts) || (parts.scheme != "http" && parts.scheme != "https")) {
        return {};
    }
    return parts.host;
}

bool AdHostFilter::isAllowed(const std::string& url, const std::vector<std::string>& hosts) {
    const std::string host = hostOf(url);
    if (host.empty()) {
        return false;
    }
    for (const std::string& configured : hosts) {
        const std::string allowed = lower(configured);
        // An empty entry would leave just "." as the tail and match a host written with a trailing
        // dot.
        if (allowed.empty()) {
            continue;
        }
        // The added dot keeps the match on a label boundary: for "ads.host", "cdn.ads.host" passes
        // and "myads.host" does not.
        if (host == allowed || endsWith(host, "." + allowed)) {
            return true;
        }
    }
    return false;
}
