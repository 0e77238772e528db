/*
 * Decides by scheme and host whether an address may be opened or fetched. Both checks first
 * extract the scheme with schemeOf, whose empty result for malformed text matches no accepted
 * scheme, and then require a host.
 */
#include "platform/LinkPolicy.h"

#include <cctype>

namespace {

// The lower-cased scheme when the text starts with "scheme:" and contains no control or space
// characters; empty otherwise.
std::string schemeOf(const std::string& url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return "";
        }
    }
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return "";
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!allowed) {
            return "";
        }
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// "//" and at least one host character follow the scheme.
bool hasHost(const std::string& url, size_t schemeLength) {
    const size_t start = schemeLength + 1;
    return url.compare(start, 2, "//") == 0 && url.size() > start + 2 && url[start + 2] != '/';
}

bool isWebAddress(const std::string& url, const std::string& scheme) {
    return (scheme == "http" || scheme == "https") && hasHost(url, scheme.size());
}

} // namespace

bool LinkPolicy::isOpenableLink(const std::string& url) {
    const std::string scheme = schemeOf(url);
    return scheme == "market" ? hasHost(url, scheme.size()) : isWebAddress(url, scheme);
}

bool LinkPolicy::isFetchableImage(const std::string& url) {
    return isWebAddress(url, schemeOf(url));
}
