#include "engine/core/UrlOpener.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler installed;
    return installed;
}

} // namespace

bool UrlOpener::open(const std::string& url) {
    if (!handler()) {
        Log::info("UrlOpener", "no browser here; the page is not opened");
        return false;
    }
    return handler()(url);
}

void UrlOpener::install(Handler installed) {
    handler() = std::move(installed);
}

} // namespace engine
