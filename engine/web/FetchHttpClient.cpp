/*
 * Sends HTTP requests through the page's fetch and hands each reply to its callback later, from
 * the main-thread queue. send stores the tag and callback in the client's state, notes that state
 * in a table shared by all clients, and starts the transfer. The page reports the end through
 * kobaruWebFetchEnded, and transferEnded finds the state in the table and queues the reply.
 * Cancelling removes the stored entry, and a reply without one is dropped, so a callback runs at
 * most once.
 */
#include "engine/web/FetchHttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

// engine/web/WebFetch.js
extern "C" {
void kobaru_fetch_send(double id, int post, const char* url, const char* headerLines, const char* body,
                       size_t bodyBytes, double replyTimeoutMs, double totalTimeoutMs, double maxBodyBytes);
void kobaru_fetch_abort(double id);
}

namespace engine {
namespace {

constexpr const char* kTag = "http";

// Which client's state a transfer the page still runs belongs to; ids are unique for the page's life.
std::map<HttpClient::RequestId, std::weak_ptr<void>>& owners() {
    // Held as void because State is private to the client; transferEnded casts it back. The
    // pointers are weak, so the table keeps no client's state alive.
    static std::map<HttpClient::RequestId, std::weak_ptr<void>> map;
    return map;
}

HttpClient::RequestId gNextId = 1;

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool isWebAddress(const std::string& url) {
    std::string start = url.substr(0, 8);
    std::transform(start.begin(), start.end(), start.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits each line at its first colon, so a value may hold colons itself: "Date: 10:30" gives
// "Date" and "10:30". Lines without a colon are skipped, and repeated names stay separate pairs in
// their order.
std::vector<std::pair<std::string, std::string>> parsedHeaders(const std::string& lines) {
    std::vector<std::pair<std::string, std::string>> headers;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        const std::string line = lines.substr(start, end - start);
        if (const size_t colon = line.find(':'); colon != std::string::npos) {
            headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        start = end + 1;
    }
    return headers;
}

} // namespace

FetchHttpClient::FetchHttpClient(const Limits& limits) : limits_(limits), state_(std::make_shared<State>()) {}

FetchHttpClient::~FetchHttpClient() {
    cancelAll();
}

void FetchHttpClient::post(const std::shared_ptr<State>& state, RequestId id, HttpResponse response) {
    std::weak_ptr<State> weak = state;
    MainThreadQueue::getInstance().post([weak, id, response = std::move(response)]() mutable {
        const std::shared_ptr<State> alive = weak.lock();
        if (!alive) {
            return;
        }
        const auto found = alive->waiting.find(id);
        if (found == alive->waiting.end()) {
            return;
        }
        // Callback and tag are moved out and the entry is erased before the call, so the callback
        // may itself send or cancel without disturbing an entry in use.
        const Callback callback = std::move(found->second.callback);
        response.tag = std::move(found->second.tag);
        alive->waiting.erase(found);
        if (!response.succeeded) {
            Log::info(kTag, "request \"%s\" failed: %s", response.tag.c_str(), response.error.c_str());
        }
        if (callback) {
            callback(response);
        }
    });
}

HttpClient::RequestId FetchHttpClient::send(HttpRequest request, Callback callback) {
    const RequestId id = gNextId++;
    // Stored before the checks, because a refusal is also delivered through this entry.
    state_->waiting[id] = Waiting{request.tag, std::move(callback)};
    // Headers travel to the page as one text with a line each, where a line break inside one would
    // read as a further header.
    const bool unsafeHeader = std::any_of(request.headers.begin(), request.headers.end(), hasLineBreak);
    if (unsafeHeader || hasLineBreak(request.url)) {
        HttpResponse refused;
        refused.error = "a header or the URL holds a line break";
        post(state_, id, std::move(refused));
        return id;
    }
    if (!isWebAddress(request.url)) {
        HttpResponse refused;
        refused.error = "not an http or https address";
        post(state_, id, std::move(refused));
        return id;
    }
    std::string headerLines;
    for (const std::string& line : request.headers) {
        headerLines += line + "\n";
    }
    // Entered before the transfer starts, so that its end finds the owner however soon it is
    // reported.
    owners()[id] = state_;
    const bool isPost = request.method == HttpRequest::Method::Post;
    kobaru_fetch_send(static_cast<double>(id), isPost ? 1 : 0, request.url.c_str(), headerLines.c_str(),
                      request.body.data(), isPost ? request.body.size() : 0,
                      static_cast<double>(limits_.replyTimeout.count()),
                      static_cast<double>(limits_.totalTimeout.count()), static_cast<double>(limits_.maxBodyBytes));
    return id;
}

void FetchHttpClient::cancel(RequestId id) {
    if (state_->waiting.erase(id) == 0) {
        return;
    }
    // An owner entry means the page has not reported the end yet. For an ended or refused request
    // there is nothing to abort, and the entry erased above is enough to stop its queued reply.
    if (owners().erase(id) != 0) {
        kobaru_fetch_abort(static_cast<double>(id));
    }
}

void FetchHttpClient::cancelAll() {
    // The ids are copied first, since cancel erases from the map being walked.
    std::vector<RequestId> ids;
    for (const auto& entry : state_->waiting) {
        ids.push_back(entry.first);
    }
    for (RequestId id : ids) {
        cancel(id);
    }
}

void FetchHttpClient::transferEnded(RequestId id, long status, std::string body, const std::string& headerLines,
                                    std::string error) {
    const auto owner = owners().find(id);
    if (owner == owners().end()) {
        return;
    }
    const std::shared_ptr<State> state = std::static_pointer_cast<State>(owner->second.lock());
    owners().erase(owner);
    if (!state) {
        return;
    }
    HttpResponse response;
    response.status = status;
    response.headers = parsedHeaders(headerLines);
    // A transfer error drops the body but keeps status and headers. Otherwise the status decides:
    // 204 succeeds, while 404 fails with "HTTP status 404" and keeps its body.
    if (!error.empty()) {
        response.error = std::move(error);
    } else if (status < 200 || status >= 300) {
        response.error = "HTTP status " + std::to_string(status);
        response.body = std::move(body);
    } else {
        response.succeeded = true;
        response.body = std::move(body);
    }
    post(state, id, std::move(response));
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void kobaruWebFetchEnded(double id, int status, const char* body, size_t bodyBytes,
                                                         const char* headerLines, const char* error) {
    // The body is built from its byte count, so zero bytes inside it are kept.
    engine::FetchHttpClient::transferEnded(static_cast<engine::HttpClient::RequestId>(id), status,
                                           std::string(body != nullptr ? body : "", body != nullptr ? bodyBytes : 0),
                                           headerLines != nullptr ? headerLines : "", error != nullptr ? error : "");
}
