// The entry of the network module (kobaru-network.so), which the desktop player loads only when a
// server is named: the module alone links libcurl. Its engine symbols are the player's own.
#include "engine/net/CurlHttpClient.h"

extern "C" __attribute__((visibility("default"))) engine::HttpClient*
kobaruNetworkClient(const engine::CurlHttpClient::Limits* limits) {
    return engine::CurlHttpClient::create(*limits).release();
}
