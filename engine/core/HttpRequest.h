#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    // Handed back in the reply, so one handler can tell its requests apart.
    std::string tag;
    // Whole header lines, "Name: value"; a line with a line break fails the request unsent.
    std::vector<std::string> headers;
    // Post only.
    std::string body;
};

struct HttpResponse {
    std::string tag;
    // The transfer completed and the status is 2xx.
    bool succeeded = false;
    // 0 when no reply arrived.
    long status = 0;
    std::string body;
    // Of the final reply after redirects, in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;
    // Why it failed; empty on success.
    std::string error;

    // The first header of that name, compared without case; empty when there is none.
    std::string header(const std::string& name) const;
};

} // namespace engine
