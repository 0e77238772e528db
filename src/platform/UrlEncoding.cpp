/*
 * Wraps libcurl's escaping in a std::string and frees the C buffer.
 */
#include "platform/UrlEncoding.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

std::string UrlEncoding::encodeQueryValue(const std::string& value) {
    // libcurl takes the length as an int, so a longer value yields "".
    if (value.empty() || value.size() > INT_MAX) {
        return "";
    }
    // libcurl ignores the handle argument of curl_easy_escape.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : "";
}
