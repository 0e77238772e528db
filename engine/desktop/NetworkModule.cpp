/*
 * Resolves the network module's entry point and calls it with the limits to make a client the
 * caller owns.
 */
#include "engine/desktop/NetworkModule.h"

#include "engine/core/Log.h"
#include "engine/desktop/LoadableModule.h"

namespace engine {

std::unique_ptr<HttpClient> loadNetworkClient(const CurlHttpClient::Limits& limits) {
    using Entry = HttpClient* (*)(const CurlHttpClient::Limits*);
    // Initialised once, so a failed load is remembered too and not tried again.
    static const auto entry =
        reinterpret_cast<Entry>(loadModuleEntry("kobaru-network.so", KOBARU_NETWORK_MODULE, "kobaruNetworkClient"));
    if (entry == nullptr) {
        Log::error("network", "no network module; every request fails");
        return nullptr;
    }
    return std::unique_ptr<HttpClient>(entry(&limits));
}

} // namespace engine
