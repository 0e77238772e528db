#include "engine/text/FontResolver.h"

// A phone has no installed-font service: its faces come from the APK and the system's font folder alone.
namespace engine {

FontResolver::~FontResolver() = default;

FontFace FontResolver::findInstalled(const std::string&) {
    return {};
}

} // namespace engine
