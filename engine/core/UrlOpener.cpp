/*
 * Passes a URL to the one installed handler, kept in a function-local static that install replaces
 * and an engine reset empties.
 */
#include "engine/core/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler installed;
    static const ProcessState::Registration registration("UrlOpener", ResetRegistry::Level::Engine,
                                                         [] { installed = nullptr; });
    return installed;
}

} // namespace

bool UrlOpener::open(const std::string& url) {
    if (!handler()) {
        Log::info("UrlOpener", "no browser here; the page is not opened");
        return false;
    }
    // The handler's own answer is returned, so false can also come from an installed handler.
    return handler()(url);
}

void UrlOpener::install(Handler installed) {
    handler() = std::move(installed);
}

} // namespace engine
