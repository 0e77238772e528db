/*
 * Requests a date-and-time number over HTTP and keeps the last one that read, whole and in two
 * parts. The request's callback checks that the manager still exists, then the reply handler
 * parses, stores and tells the listener, in that order.
 */
#include "services/TimeManager.h"

#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "services/ServiceReplies.h"

namespace {

constexpr const char* kTag = "TimeManager";
constexpr int64_t kDateDivisor = 10000;

std::unique_ptr<TimeManager>& instance() {
    static std::unique_ptr<TimeManager> manager;
    // Registered once, on first use. After a destroy the next getInstance() builds a manager with
    // no URL and no listener.
    static const engine::ProcessState::Registration registration(
        "TimeManager", engine::ResetRegistry::Level::Application, [] { TimeManager::destroyInstance(); });
    return manager;
}

} // namespace

TimeManager& TimeManager::getInstance() {
    if (!instance()) {
        instance().reset(new TimeManager());
    }
    return *instance();
}

void TimeManager::destroyInstance() {
    instance().reset();
}

TimeManager::~TimeManager() = default;

void TimeManager::setServer(const std::string& url) {
    serverUrl_ = url;
}

void TimeManager::updateTimeFromServer() {
    if (serverUrl_.empty()) {
        return;
    }
    engine::HttpRequest request;
    request.url = serverUrl_;
    request.tag = REQUEST_TAG;
    // Held weakly, so a pending request does not keep the flag alive and the check fails before
    // `this` is touched.
    std::weak_ptr<bool> alive = alive_;
    engine::HttpClient::getInstance().send(std::move(request), [this, alive](const engine::HttpResponse& response) {
        if (!alive.expired()) {
            onReply(response);
        }
    });
}

void TimeManager::onReply(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        engine::Log::info(kTag, "no server time (status %ld)", response.status);
        return;
    }
    const auto timestamp = ServiceReplies::readServerTimestamp(response.body);
    if (!timestamp) {
        engine::Log::warn(kTag, "server time reply of %zu bytes is no timestamp; kept the last one",
                          response.body.size());
        return;
    }
    timestamp_ = *timestamp;
    date_ = timestamp_ / kDateDivisor;
    // 20250101123045 gives date 2025010112 and time 3045, so the hour lies in the date part.
    time_ = timestamp_ - date_ * kDateDivisor;
    if (listener_ != nullptr) {
        listener_->onServerTimeReceived(timestamp_, date_, time_);
    }
}
