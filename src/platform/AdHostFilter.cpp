#include "platform/AdHostFilter.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct PartDeleter {
    void operator()(char* part) const { curl_free(part); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    const std::unique_ptr<char, PartDeleter> owned(raw);
    return raw;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

// Whether the address, read as text, has an authority that every parser reads alike: a host name or
// bracketed IP literal and an optional port, nothing else. Browsers and libcurl disagree on
// backslashes ("https://evil.example\@ads.host/" is evil.example to one, ads.host to the other), on
// credentials, on white space they strip and on percent-encoded hosts, so none of those pass.
bool hasPlainAuthority(const std::string& url) {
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
    if (hostEnd == authority.size()) {
        return true;
    }
    return authority[hostEnd] == ':' && hostEnd + 1 < authority.size() &&
           authority.find_first_not_of("0123456789", hostEnd + 1) == std::string::npos;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string AdHostFilter::hostOf(const std::string& url) {
    if (!hasPlainAuthority(url)) {
        return {};
    }
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    const std::string scheme = lower(part(parsed.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") {
        return {};
    }
    return lower(part(parsed.get(), CURLUPART_HOST));
}

bool AdHostFilter::isAllowed(const std::string& url, const std::vector<std::string>& hosts) {
    const std::string host = hostOf(url);
    if (host.empty()) {
        return false;
    }
    for (const std::string& configured : hosts) {
        const std::string allowed = lower(configured);
        if (allowed.empty()) {
            continue;
        }
        if (host == allowed || endsWith(host, "." + allowed)) {
            return true;
        }
    }
    return false;
}
