#pragma once

#include "engine/core/HttpClient.h"

#include <memory>

namespace engine {

// The network client from the network module, loaded on first use: beside the executable, else where
// the build wrote it. Null, logged, when the module cannot be loaded or libcurl does not start. The
// module stays loaded until the process ends, since its client may live that long.
std::unique_ptr<HttpClient> loadNetworkClient();

} // namespace engine
