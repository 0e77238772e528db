/*
 * Runs every HTTP request on one worker thread around libcurl's multi interface and brings the
 * replies back to the main thread. A request is wrapped in a Transfer and queued under the
 * worker's mutex; the worker loop configures it, drives it, follows permitted redirects by hand
 * and turns the outcome into an HttpResponse. That reply is posted to the main-thread queue, where
 * Deliveries looks up the callback by request id. Callbacks are touched on the main thread only,
 * so they need no lock, and cancelling means removing the callback first and telling the worker
 * afterwards.
 */
#include "engine/net/CurlHttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "http";
// Compared with the hops already taken: the fifth redirect is followed (4 >= 5 is false), the
// sixth is refused.
constexpr long kMaxRedirects = 5;
// How long the worker sleeps when nothing happens; send, cancel and shutdown wake it at once.
constexpr int kIdlePollMilliseconds = 1000;

// A CR or LF inside a header or URL would end the line early and let the rest pass as further
// header lines, so such text is turned down before libcurl sees it.
bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// One request on its way, with everything libcurl points into while it runs. The easy handle keeps
// the address of this object, its error buffer and its request body, so a Transfer stays on the
// heap behind a unique_ptr and must not be moved once configured.
struct Transfer {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    size_t maxBodyBytes = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool tooLarge = false;
    int redirects = 0;
    // Set when a redirect was refused: the reply is a failure with this text.
    std::string refusal;
    // libcurl writes a readable reason here when a transfer fails; it may stay empty, and
    // responseOf then uses the generic text of the result code.
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle must have left the multi handle before this runs, which is why the worker
    // removes it ahead of each erase.
    ~Transfer() {
        curl_slist_free_all(headerList);
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
};

// Collects the body piece by piece and stops as soon as the limit would be passed. A body of
// exactly maxBodyBytes is accepted, one byte more is not. Taking fewer bytes than offered makes
// libcurl end with a write error, so tooLarge records the real cause for responseOf.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0; // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// For " ab\r\n" first is 1 and the last kept position is 2, so 2 - 1 + 1 = 2 characters remain.
// Text of blanks alone gives an empty string, which also keeps the subtraction away from npos.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// libcurl hands over one complete header line per call, not null-terminated. The split is at the
// first colon, so "X: a:b\r\n" becomes "X" and "a:b"; the blank line that ends the headers has no
// colon and is skipped. Returning anything but the full byte count would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: only the final reply's headers count.
        transfer->headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
        transfer->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return bytes;
}

// Keeps libcurl to the web protocols, so that an address naming a local file, for instance, fails.
// Newer libcurl deprecates the bit-mask options in favour of the string ones, hence the two
// branches.
void setProtocols(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}

// Builds the easy handle on the worker thread. On false, whatever was already made stays in the
// transfer and is freed by its destructor, so the caller has nothing to undo.
bool configure(Transfer& transfer, const CurlHttpClient::Limits& limits) {
    transfer.easy = curl_easy_init();
    if (transfer.easy == nullptr) {
        return false;
    }
    CURL* easy = transfer.easy;
    for (const std::string& line : transfer.request.headers) {
        // A failed append returns null and leaves the old list intact; keeping the result in a
        // separate variable means headerList still owns that list and it gets freed.
        curl_slist* extended = curl_slist_append(transfer.headerList, line.c_str());
        if (extended == nullptr) {
            return false;
        }
        transfer.headerList = extended;
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    // Without this libcurl may use signals for name look-up timeouts, which does not work in a
    // program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // Ends a transfer early when the server announces a size above the limit; onBody covers
    // replies whose length is not known beforehand.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Redirects are followed by hand, only within the request's origin (see followRedirect).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    setProtocols(easy);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    if (transfer.request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes, as libcurl would otherwise measure it
        // with strlen. POSTFIELDS is not copied: request.body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.request.body.data());
    }
    return true;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// One part of a parsed URL in lower case, or empty when it is absent. The text libcurl allocates
// is copied and released here.
std::string urlPart(CURLU* url, CURLUPart which, unsigned int flags) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    std::string text(raw);
    curl_free(raw);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "scheme://host:port" of an address, lower case and with the scheme's port filled in; empty when
// it does not parse.
std::string originOf(const std::string& url) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    const std::string scheme = urlPart(parsed.get(), CURLUPART_SCHEME, 0);
    const std::string host = urlPart(parsed.get(), CURLUPART_HOST, 0);
    // With the default port filled in, an https address without a port and the same one with
    // ":443" give equal origins, so a redirect between them is followed.
    const std::string port = urlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (scheme.empty() || host.empty()) {
        return {};
    }
    return scheme + "://" + host + ":" + port;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A redirect is followed only to the same scheme, host and port: another host would receive the
// request's form and headers and answer in the service's name, and a switch of scheme could drop
// TLS. True when the transfer is on its way to the new address; otherwise the reply is final (a
// refusal is recorded in the transfer).
bool followRedirect(Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    if (!isRedirect(status) || curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr) {
        return false;
    }
    // The string belongs to the easy handle, so it is copied before the handle is changed further
    // down.
    const std::string target(location);
    if (transfer.redirects >= kMaxRedirects) {
        transfer.refusal = "more than " + std::to_string(kMaxRedirects) + " redirects";
        return false;
    }
    const std::string origin = originOf(transfer.request.url);
    // The empty check comes first because two addresses that both fail to parse would otherwise
    // compare equal.
    if (origin.empty() || originOf(target) != origin || hasLineBreak(target)) {
        transfer.refusal = "a redirect away from " + origin + " refused";
        return false;
    }
    ++transfer.redirects;
    transfer.request.url = target;
    // What the redirect reply itself carried is dropped, or its body would be put in front of the
    // final one and count towards the limit.
    transfer.body.clear();
    transfer.headers.clear();
    curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.request.url.c_str());
    // As browsers do: 307 and 308 repeat the request, the others fetch the new address.
    if (status != 307 && status != 308 && transfer.request.method == HttpRequest::Method::Post) {
        transfer.request.method = HttpRequest::Method::Get;
        // Puts the handle back to a plain GET without a body. After a 307 or 308 the POST options
        // stay set, and the body they point to is still in the transfer, so it is sent again.
        curl_easy_setopt(transfer.easy, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

// Turns a finished transfer into the reply, moving its contents out, so it is called once, last.
// The order of the cases matters: a refused redirect and an oversized body are checked first
// because libcurl's own result would be success for the one and a vague write error for the other.
// An HTTP error status keeps its body, as servers often explain the error there.
HttpResponse responseOf(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    response.tag = transfer.request.tag;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.headers = std::move(transfer.headers);
    if (!transfer.refusal.empty()) {
        response.error = transfer.refusal;
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        response.error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(result);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
        response.body = std::move(transfer.body);
    } else {
        response.succeeded = true;
        response.body = std::move(transfer.body);
    }
    return response;
}

HttpResponse failureOf(const HttpRequest& request, std::string error) {
    HttpResponse response;
    response.tag = request.tag;
    response.error = std::move(error);
    return response;
}

} // namespace

// Lives on the main thread only; the worker's posted replies hold it, so they can find it gone.
struct CurlHttpClient::Deliveries {
    bool alive = true;
    std::unordered_map<RequestId, Callback> callbacks;

    // Hands a reply to its callback at most once. A cancelled request has no entry left and a
    // destroyed client has alive set to false; in both cases the reply is dropped silently.
    void deliver(RequestId id, const HttpResponse& response) {
        const auto found = callbacks.find(id);
        if (!alive || found == callbacks.end()) {
            return;
        }
        // Taken out of the map before the call, so the callback may itself send or cancel
        // requests, which change the map.
        const Callback callback = std::move(found->second);
        callbacks.erase(found);
        if (!response.succeeded) {
            Log::info(kTag, "request \"%s\" failed: %s", response.tag.c_str(), response.error.c_str());
        }
        if (callback) {
            callback(response);
        }
    }
};

// State shared between the client and its thread. The mutex guards incoming, cancelled and
// stopping; limits and multi are set before the thread starts and stay as they are. The worker
// only passes the deliveries pointer along and never looks inside.
struct CurlHttpClient::Worker {
    Limits limits;
    CURLM* multi = nullptr;
    std::shared_ptr<Deliveries> deliveries;

    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> cancelled;
    bool stopping = false;

    ~Worker() {
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
    }

    // Called from the worker and, for requests rejected at once, from send. The queued function
    // holds its own share of deliveries, so it can still run after the client is gone.
    void post(RequestId id, HttpResponse response) {
        MainThreadQueue::getInstance().post(
            [deliveries = deliveries, id, response = std::move(response)] { deliveries->deliver(id, response); });
    }

    // The worker's loop: take over new work, start and drop transfers, let libcurl move data,
    // handle what finished, then sleep. The active map owns the running transfers and is local to
    // this thread, so no lock is held while libcurl works.
    void run() {
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            std::vector<RequestId> dropped;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) {
                    break;
                }
                fresh.swap(incoming);
                dropped.swap(cancelled);
            }
            for (std::unique_ptr<Transfer>& transfer : fresh) {
                if (!configure(*transfer, limits) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                    post(transfer->id, failureOf(transfer->request, "the request could not be set up"));
                    continue;
                }
                CURL* easy = transfer->easy;
                active.emplace(easy, std::move(transfer));
            }
            // Runs after the new transfers are added, so a request sent and cancelled between two
            // rounds is found and removed. An id that has already finished matches nothing and is
            // ignored.
            for (RequestId id : dropped) {
                const auto found = std::find_if(active.begin(), active.end(),
                                                [id](const auto& entry) { return entry.second->id == id; });
                if (found != active.end()) {
                    curl_multi_remove_handle(multi, found->first);
                    active.erase(found);
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                // Copied out first, because the message is no longer valid once its handle is
                // removed from the multi handle.
                CURL* easy = message->easy_handle;
                const CURLcode result = message->data.result;
                const auto found = active.find(easy);
                if (found == active.end()) {
                    continue;
                }
                curl_multi_remove_handle(multi, easy);
                // A finished handle starts again only when it is removed and added anew, so a
                // followed redirect reuses the same Transfer and keeps its id and hop count.
                if (result == CURLE_OK && followRedirect(*found->second) &&
                    curl_multi_add_handle(multi, easy) == CURLM_OK) {
                    continue;
                }
                post(found->second->id, responseOf(*found->second, result));
                active.erase(found);
            }
            // A wake-up that arrives before this call is remembered and makes it return at once,
            // so work queued since the swap above does not wait out the poll time.
            curl_multi_poll(multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
        // Detaches what is still running before the map frees the easy handles; the multi handle
        // itself is closed later, by ~Worker.
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi, easy);
        }
    }

    // The one multi call libcurl allows from another thread while the worker is using the handle.
    void wake() { curl_multi_wakeup(multi); }
};

std::unique_ptr<CurlHttpClient> CurlHttpClient::create(const Limits& limits) {
    // Global start-up runs once per process; later calls see the same result, including a failure.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        Log::error(kTag, "libcurl did not start: %s", curl_easy_strerror(initialised));
        return nullptr;
    }
    auto worker = std::make_unique<Worker>();
    worker->limits = limits;
    worker->multi = curl_multi_init();
    if (worker->multi == nullptr) {
        Log::error(kTag, "libcurl could not make a transfer set");
        return nullptr;
    }
    curl_multi_setopt(worker->multi, CURLMOPT_MAX_HOST_CONNECTIONS, limits.maxConnectionsPerHost);
    auto deliveries = std::make_shared<Deliveries>();
    worker->deliveries = deliveries;
    // Replies are posted to the queue until the worker stops, so it must outlive every client.
    MainThreadQueue::getInstance();
    return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(std::move(worker), std::move(deliveries)));
}

CurlHttpClient::CurlHttpClient(std::unique_ptr<Worker> worker, std::shared_ptr<Deliveries> deliveries)
    : worker_(std::move(worker)), deliveries_(std::move(deliveries)) {
    // Started in the body, when the members the thread depends on are in place. The raw pointer
    // holds because the destructor joins before worker_ is released.
    thread_ = std::thread([worker = worker_.get()] { worker->run(); });
}

// Callbacks are cut off first, so replies already queued find nothing to call. The worker then
// sees stopping at the top of its loop, and the join makes sure it no longer uses the Worker when
// the members are destroyed.
CurlHttpClient::~CurlHttpClient() {
    deliveries_->alive = false;
    deliveries_->callbacks.clear();
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake();
    thread_.join();
}

HttpClient::RequestId CurlHttpClient::send(HttpRequest request, Callback callback) {
    const RequestId id = nextId_++;
    deliveries_->callbacks[id] = std::move(callback);
    const bool unsafeHeader = std::any_of(request.headers.begin(), request.headers.end(), hasLineBreak);
    if (unsafeHeader || hasLineBreak(request.url)) {
        // The rejection travels through the queue like any other reply, so the caller has the id
        // before its callback is looked up.
        worker_->post(id, failureOf(request, "a header or the URL holds a line break"));
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->maxBodyBytes = worker_->limits.maxBodyBytes;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->incoming.push_back(std::move(transfer));
    }
    worker_->wake();
    return id;
}

// Erasing the callback is what cancels, even when the reply is already queued; telling the worker
// merely saves the remaining traffic. An id that is unknown or already answered returns without
// waking it.
void CurlHttpClient::cancel(RequestId id) {
    if (deliveries_->callbacks.erase(id) == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->cancelled.push_back(id);
    }
    worker_->wake();
}

// The ids are gathered before the map is cleared, since the worker needs them to find the
// transfers.
void CurlHttpClient::cancelAll() {
    std::vector<RequestId> ids;
    for (const auto& entry : deliveries_->callbacks) {
        ids.push_back(entry.first);
    }
    deliveries_->callbacks.clear();
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->cancelled.insert(worker_->cancelled.end(), ids.begin(), ids.end());
    }
    worker_->wake();
}

} // namespace engine
