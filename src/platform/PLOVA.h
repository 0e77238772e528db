#pragma once

#include "engine/core/Ref.h"

#include <functional>

namespace engine {
struct HttpResponse;
class HttpClient;
} // namespace engine

// The device sign-in report: once per start, posts the installation's package, version, OS release,
// language and model (each value form-encoded) to the report service, with the device number
// ("device_id", a plain key of the settings file) once the service has assigned one. The reply may
// assign the number and may allow the cross-promotion dialog, which the ad manager hears through the
// dialog-ads hook. Only a complete reply of status 200 counts; the first such reply is the last one
// handled. Neither the credentials nor the device number are ever logged.
//
// Main thread only.
class PLOVA : public engine::Ref {
public:
    static constexpr const char* REQUEST_TAG = "PLOVA";
    static constexpr const char* DEVICE_ID_KEY = "device_id";

    using DialogAdsHook = std::function<void(bool allowed)>;

    // Null only when the allocation failed.
    static PLOVA* getInstance();

    ~PLOVA() override;

    // Nothing while a report is out.
    void logIn();
    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse* response);

    // Told (true) when a reply allows dialog ads; the ad manager connects it.
    void setDialogAdsHook(DialogAdsHook hook) { dialogAdsHook_ = std::move(hook); }
    bool isInProgress() const { return inProgress_; }
    bool isDone() const { return done_; }
    bool hasDialogAds() const { return dialogAds_; }

private:
    PLOVA() = default;

    bool inProgress_ = false;
    bool done_ = false;
    bool dialogAds_ = false;
    DialogAdsHook dialogAdsHook_;
};
