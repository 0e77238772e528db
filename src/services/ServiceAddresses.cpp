/*
 * Holds the installed service addresses and joins bases with fixed paths into endpoints. An empty
 * base gives an empty endpoint, which keeps a bare path from passing as an address.
 */
#include "services/ServiceAddresses.h"

#include "engine/core/ProcessState.h"

namespace {

// Has no leading slash, unlike the report path, so the time base must end with one.
constexpr const char* kServerTimePath = "date?format=YYYYMMDDHHmmss";
constexpr const char* kReportPath = "/plova/post/post_android.php";

ServiceAddresses& installed() {
    static ServiceAddresses addresses;
    static const engine::ProcessState::Registration registration(
        "ServiceAddresses", engine::ResetRegistry::Level::Application, [] { addresses = ServiceAddresses(); });
    return addresses;
}

} // namespace

std::string ServiceAddresses::serverTimeEndpoint() const {
    return timeServiceBase.empty() ? std::string() : timeServiceBase + kServerTimePath;
}

std::string ServiceAddresses::reportEndpoint() const {
    return reportServiceBase.empty() ? std::string() : reportServiceBase + kReportPath;
}

ServiceAddresses ServiceAddresses::pointedAt(std::string server) const {
    // Strips every trailing slash first: "host//" becomes "host", giving the bases "host/" and
    // "host" without doubled slashes.
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    ServiceAddresses moved = *this;
    moved.timeServiceBase = server + "/";
    moved.reportServiceBase = server;
    moved.houseAdBase = server + "/";
    return moved;
}

const ServiceAddresses& ServiceAddresses::get() {
    return installed();
}

void ServiceAddresses::install(ServiceAddresses addresses) {
    // Assigns into the same object, so references from get() see the new addresses.
    installed() = std::move(addresses);
}
