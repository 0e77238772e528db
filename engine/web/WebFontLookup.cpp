#include "engine/text/FontResolver.h"

#include "engine/core/FileUtils.h"

#include <algorithm>

// The page ships the families the desktop finds through fontconfig, each cut down to the game's
// characters under fonts/web/ among its resources, named after the family without spaces
// ("Noto Sans CJK JP" is fonts/web/NotoSansCJKJP.otf). A pattern's style (":bold") is not shipped:
// the family's one face stands in.
namespace engine {

FontResolver::~FontResolver() = default;

FontFace FontResolver::findInstalled(const std::string& pattern) {
    std::string name = pattern.substr(0, pattern.find(':'));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    FontFace face;
    for (const char* extension : {".otf", ".ttf"}) {
        face.file = FileUtils::getInstance().fullPathForFilename("fonts/web/" + name + extension);
        if (!face.file.empty()) {
            break;
        }
    }
    return face;
}

} // namespace engine
