#include "engine/core/HttpClient.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RecordingHttpClient.h"

#include <cctype>

namespace engine {
namespace {

std::unique_ptr<HttpClient>& slot() {
    // Constructed first, so the queue outlives the slot's client and its last posted replies.
    MainThreadQueue::getInstance();
    static std::unique_ptr<HttpClient> client;
    // Back to a fresh recording client; a network client stops its worker as it goes.
    static const ProcessState::Registration registration("HttpClient", ResetRegistry::Level::Engine,
                                                         [] { client.reset(); });
    return client;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (sameIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

HttpClient& HttpClient::getInstance() {
    if (!slot()) {
        slot() = std::make_unique<RecordingHttpClient>();
    }
    return *slot();
}

void HttpClient::install(std::unique_ptr<HttpClient> client) {
    // The old client goes first, so its worker has stopped before the new one starts.
    slot().reset();
    slot() = client ? std::move(client) : std::make_unique<RecordingHttpClient>();
}

} // namespace engine
