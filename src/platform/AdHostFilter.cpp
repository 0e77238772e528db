/*
 * Decides whether an address may load by letting libcurl parse it and comparing the resulting host
 * with a list. hostOf() yields an empty string for whatever does not parse or is not http or
 * https, and isAllowed() treats that as a refusal before it looks at the list.
 */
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
    // The string from curl_url_get belongs to the caller; the unique_ptr frees it after the return
    // value has been copied.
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

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string AdHostFilter::hostOf(const std::string& url) {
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
