#pragma once

#include <string>

// Percent-encoding for the values of URL queries: every byte but the unreserved letters, digits and
// "-._~" becomes %XX, so a value can never add keys or change the address it is put into.
class UrlEncoding {
public:
    static std::string encodeQueryValue(const std::string& value);
};
