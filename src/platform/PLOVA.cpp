/*
 * Sends one sign-in report and handles its reply. logIn builds a form body from the platform
 * bridge and the stored device number and posts it; onHttpRequestCompleted checks and parses the
 * answer, saves an assigned number and tells the hook. inProgress_ blocks a second request while
 * one is out, and done_ makes replies after the first complete one be dropped.
 */
#include "platform/PLOVA.h"

#include "engine/core/Base64.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/UserDefault.h"
#include "platform/CommonFunction.h"
#include "platform/ReportReply.h"
#include "platform/UrlEncoding.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/ServiceAddresses.h"

#include <new>
#include <string>

namespace {

constexpr const char* kTag = "PLOVA";
constexpr long kAcceptedStatus = 200;

// The slot is built on first use. The registered callback empties it, which drops this reference;
// a request still out keeps its own.
engine::RefPtr<PLOVA>& instance() {
    static engine::RefPtr<PLOVA> report;
    static const engine::ProcessState::Registration registration("PLOVA", engine::ResetRegistry::Level::Application,
                                                                 [] { report = nullptr; });
    return report;
}

// Only the value is escaped, so the name must already be plain text for a form.
std::string field(const char* name, const std::string& value) {
    return std::string(name) + "=" + UrlEncoding::encodeQueryValue(value);
}

std::string reportBody(int deviceId) {
    CommonFunction& bridge = CommonFunction::getInstance();
    // Any device language other than Japanese is reported as "en".
    const char* language = LocaleManager::deviceLanguage() == JAPANESE ? "ja" : "en";
    std::string body = field("pn", bridge.getPackageName()) + "&" + field("pv", bridge.getPackageVersion()) + "&" +
                       field("ov", bridge.getOSVersion()) + "&" + field("lang", language) + "&" +
                       field("model", bridge.getModelName()) + "&json=1";
    // logIn passes 0 when no number is stored, and the id key is then left out.
    if (deviceId > 0) {
        body += "&id=" + std::to_string(deviceId);
    }
    return body;
}

} // namespace

PLOVA* PLOVA::getInstance() {
    if (!instance()) {
        PLOVA* report = new (std::nothrow) PLOVA();
        if (report == nullptr) {
            return nullptr;
        }
        // The slot holds the one reference.
        instance() = report;
        report->release();
    }
    return instance().get();
}

PLOVA::~PLOVA() = default;

void PLOVA::logIn() {
    if (inProgress_) {
        return;
    }
    const ServiceAddresses& addresses = ServiceAddresses::get();
    const std::string endpoint = addresses.reportEndpoint();
    // Returning before inProgress_ is set lets a later call try again.
    if (endpoint.empty()) {
        engine::Log::info(kTag, "no report service is set");
        return;
    }
    // Set before the send, so that a completion arriving at once could not be overwritten.
    inProgress_ = true;
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = endpoint;
    request.tag = REQUEST_TAG;
    request.headers = {"Authorization: Basic " +
                       engine::Base64::encode(addresses.reportServiceUser + ":" + addresses.reportServicePassword)};
    request.body = reportBody(engine::UserDefault::getInstance().getIntegerForKey(DEVICE_ID_KEY, 0));
    // The reply keeps the report alive until it has been handled.
    engine::RefPtr<PLOVA> self(this);
    engine::HttpClient& client = engine::HttpClient::getInstance();
    client.send(std::move(request), [self, &client](const engine::HttpResponse& response) {
        self->onHttpRequestCompleted(&client, &response);
    });
}

void PLOVA::onHttpRequestCompleted(engine::HttpClient*, const engine::HttpResponse* response) {
    // Cleared ahead of every check, so a failed report does not block the next logIn.
    inProgress_ = false;
    if (response == nullptr || done_) {
        return;
    }
    if (!response->succeeded || response->status != kAcceptedStatus) {
        engine::Log::info(kTag, "report not accepted (status %ld)", response->status);
        return;
    }
    const auto reply = ReportReply::parse(response->body);
    if (!reply) {
        engine::Log::warn(kTag, "report reply of %zu bytes is no JSON object", response->body.size());
        return;
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    if (reply->deviceId) {
        settings.setIntegerForKey(DEVICE_ID_KEY, *reply->deviceId);
    }
    if (reply->dialogAds) {
        dialogAds_ = true;
        if (dialogAdsHook_) {
            dialogAdsHook_(true);
        }
    }
    settings.flush();
    // Reached only by a usable reply; the early returns above leave a later reply free to count.
    done_ = true;
}
