/*
 * Keeps the single shared set of shell callbacks, created on first use.
 */
#include "app/ShellServices.h"

#include "engine/core/ProcessState.h"

ShellServices& ShellServices::get() {
    static ShellServices services;
    // Static, so it registers once; its callback puts an empty set back.
    static const engine::ProcessState::Registration registration(
        "ShellServices", engine::ResetRegistry::Level::Application, [] { services = ShellServices(); });
    return services;
}

// To change one entry and keep the others, assign through get().
void ShellServices::install(ShellServices services) {
    get() = std::move(services);
}
