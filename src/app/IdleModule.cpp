/*
 * Holds one replaceable factory for the whole process; until one is set, create returns null.
 */
#include "app/IdleModule.h"

namespace {

// A local static is built on first use, so setFactory also works during static initialisation.
IdleModule::Factory& factory() {
    static IdleModule::Factory make;
    return make;
}

} // namespace

void IdleModule::setFactory(Factory make) {
    factory() = std::move(make);
}

std::unique_ptr<IdleModule> IdleModule::create() {
    return factory() ? factory()() : nullptr;
}
