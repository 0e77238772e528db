#include "engine/text/FontResolver.h"

#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cctype>

// The page ships its own faces under fonts/web/ among its resources: a regular and a bold sans-serif.
// A pattern naming bold gets the bold one, any other the regular one.
namespace engine {

FontResolver::~FontResolver() = default;

FontFace FontResolver::findInstalled(const std::string& pattern) {
    std::string lower = pattern;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool bold = lower.find("bold") != std::string::npos;
    FontFace face;
    face.file = FileUtils::getInstance().fullPathForFilename(bold ? "fonts/web/Sans-Bold.ttf" : "fonts/web/Sans.ttf");
    return face;
}

} // namespace engine
