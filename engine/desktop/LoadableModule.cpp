/*
 * Looks up a function in a shared module, trying the executable's directory first and the build
 * location second. The module handle is not kept, so callers have nothing to unload.
 */
#include "engine/desktop/LoadableModule.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

void* loadModuleEntry(const char* fileName, const char* builtAt, const char* entry) {
    std::vector<std::string> paths;
    if (char* base = SDL_GetBasePath()) {
        // SDL's base path ends with a separator, so the name is simply appended.
        paths.push_back(std::string(base) + fileName);
        SDL_free(base);
    }
    paths.emplace_back(builtAt);
    for (const std::string& path : paths) {
        if (void* module = SDL_LoadObject(path.c_str())) {
            if (void* found = SDL_LoadFunction(module, entry)) {
                return found;
            }
            // A module that loads but lacks the entry ends the search; the second path is tried
            // only when loading fails.
            Log::error("modules", "%s has no %s", path.c_str(), entry);
            return nullptr;
        }
        Log::info("modules", "no module at %s: %s", path.c_str(), SDL_GetError());
    }
    Log::error("modules", "%s cannot be loaded", fileName);
    return nullptr;
}

} // namespace engine
