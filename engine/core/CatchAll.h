#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <utility>

namespace engine {

// For the natives Java calls: an exception that reached the VM would abort the process, so it is
// logged under the native's name and the native's default is returned instead.
template <typename Result, typename Body>
Result catchAll(const char* tag, const char* where, Result fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        Log::error(tag, "%s failed: %s", where, error.what());
    } catch (...) {
        Log::error(tag, "%s failed with an exception of unknown type", where);
    }
    return fallback;
}

template <typename Body> void catchAll(const char* tag, const char* where, Body&& body) noexcept {
    catchAll(tag, where, 0, [&body] {
        std::forward<Body>(body)();
        return 0;
    });
}

} // namespace engine
