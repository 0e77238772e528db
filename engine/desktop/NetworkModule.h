#pragma once

#include "engine/core/HttpClient.h"
#include "engine/net/CurlHttpClient.h"

#include <memory>

namespace engine {

// The network client from the network module, loaded on first use: beside the executable, else where
// the build wrote it. Null, logged, when the module cannot be loaded or libcurl does not start. The
// module stays loaded until the process ends, since its client may live that long.
// The limits are the client's own (CurlHttpClient::Limits: the header only, no libcurl).
std::unique_ptr<HttpClient> loadNetworkClient(const CurlHttpClient::Limits& limits = {});

} // namespace engine
