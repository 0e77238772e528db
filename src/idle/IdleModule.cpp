/*
 * Holds one process-wide factory that setFactory() replaces and create() calls, giving null while
 * none is set; an Application level reset clears it again.
 */
#include "idle/IdleModule.h"

#include "engine/core/ProcessState.h"

namespace {

IdleModule::Factory& factory() {
    static IdleModule::Factory make;
    static const engine::ProcessState::Registration registration(
        "IdleModule factory", engine::ResetRegistry::Level::Application, [] { make = nullptr; });
    return make;
}

} // namespace

void IdleModule::setFactory(Factory make) {
    factory() = std::move(make);
}

std::unique_ptr<IdleModule> IdleModule::create() {
    return factory() ? factory()() : nullptr;
}
