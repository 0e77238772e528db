#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {

void ResetRegistry::add(const std::string& name, Level level, Reset reset) {
    if (!reset) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (!known) {
        entries_.push_back({name, level, std::move(reset)});
    }
}

std::vector<ResetRegistry::Entry> ResetRegistry::inResetOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Entry> ordered(entries_.rbegin(), entries_.rend());
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const Entry& entry) { return entry.level == Level::Application; });
    return ordered;
}

void ResetRegistry::resetAll() const {
    // A copy, run unlocked: a reset may touch state that registers for the first time.
    for (const Entry& entry : inResetOrder()) {
        entry.reset();
    }
}

std::vector<std::string> ResetRegistry::names() const {
    std::vector<std::string> names;
    for (const Entry& entry : inResetOrder()) {
        names.push_back(entry.name);
    }
    return names;
}

ResetRegistry& ProcessState::registry() {
    // Never destroyed: singletons touched by static destructors may still register.
    static ResetRegistry* registry = new ResetRegistry();
    return *registry;
}

} // namespace engine
