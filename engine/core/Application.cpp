/*
 * Holds the current delegate, the surface attributes and the URL opener behind static accessors.
 * The attributes and the opener are independent of any delegate, so they can be set before one
 * exists.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

Application* current = nullptr;

// A function-local static is built on first use, so start-up order doesn't matter.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

Application::UrlOpener& urlOpener() {
    static Application::UrlOpener opener;
    return opener;
}

} // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    // An older delegate destroyed after its replacement was built must not clear the newer one.
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::getInstance() {
    return current;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return contextAttrs();
}

bool Application::openURL(const std::string& url) {
    if (!urlOpener()) {
        Log::info("Application", "no browser here; not opening a page of %zu characters", url.size());
        return false;
    }
    return urlOpener()(url);
}

void Application::setUrlOpener(UrlOpener opener) {
    urlOpener() = std::move(opener);
}

} // namespace engine
