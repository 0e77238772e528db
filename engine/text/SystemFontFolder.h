#pragma once

#include "engine/text/FontResolver.h"

#include <string>

namespace engine {

// The fonts a phone has installed: Android keeps them in one folder, without a fontconfig to ask.
// A face is chosen by the language of the texts: for Japanese and both Chinese scripts the face of
// the CJK collection made for that script (found by its family name, "Noto Sans CJK SC"), else a file
// of that script's own, else the fallback that covers them all; for every other language the Latin
// faces.
class SystemFontFolder {
public:
    static constexpr const char* kAndroidFolder = "/system/fonts";

    explicit SystemFontFolder(std::string folder) : folder_(std::move(folder)) {}

    // Empty when the folder holds none of the faces for the language.
    FontFace find(const std::string& language) const;

private:
    std::string folder_;
};

} // namespace engine
