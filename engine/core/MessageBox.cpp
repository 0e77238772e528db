/*
 * Writes each message to the log and then passes it to the installed handler, if there is one. The
 * single handler lives in a function-local static, without a lock, so show and install belong on
 * one thread.
 */
#include "engine/core/MessageBox.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

MessageBox::Handler& handler() {
    static MessageBox::Handler installed;
    static const ProcessState::Registration registration("MessageBox", ResetRegistry::Level::Engine,
                                                         [] { installed = nullptr; });
    return installed;
}

} // namespace

void MessageBox::show(const std::string& title, const std::string& message) {
    Log::info("MessageBox", "%s: %s", title.c_str(), message.c_str());
    if (handler()) {
        // A copy: the handler may install another.
        const Handler current = handler();
        current(title, message);
    }
}

// Called from inside a running handler, this takes effect at the next show.
void MessageBox::install(Handler installed) {
    handler() = std::move(installed);
}

} // namespace engine
