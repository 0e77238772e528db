/*
 * Answers with the installed source or, while that is empty, the system time; an application-level
 * reset empties it again, so no source outlives the reset.
 */
#include "services/DeviceClock.h"

#include "engine/core/ProcessState.h"

#include <ctime>

namespace {

DeviceClock::Source& installed() {
    static DeviceClock::Source source;
    static const engine::ProcessState::Registration registration(
        "DeviceClock", engine::ResetRegistry::Level::Application, [] { source = nullptr; });
    return source;
}

} // namespace

int64_t DeviceClock::now() {
    return installed() ? installed()() : static_cast<int64_t>(std::time(nullptr));
}

void DeviceClock::install(Source source) {
    installed() = std::move(source);
}
