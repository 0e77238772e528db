#pragma once

#include "engine/text/FontResolver.h"
#include "engine/text/RecentFonts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace engine {

// One face opened at one whole pixel size, with the line metrics the desktop's text uses: the ascent
// and the height of a line (ascender to descender), both rounded up to whole pixels.
struct SizedFont {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    int pixelSize = 0;
    int ascent = 0;
    int height = 0;
};

// Fonts by font name and pixel size, through FreeType. The name resolves as on the desktop (a shipped
// file through FileUtils, else an installed stand-in); a shipped file is read through FileUtils, so
// it may sit inside the APK. The most recently used sizes stay open. Main thread only.
class FreeTypeFonts {
public:
    FreeTypeFonts();

    FontResolver& resolver() { return resolver_; }
    // The font at a pixel size clamped to 1..512; null (logged once per face) when it cannot open.
    const SizedFont* font(const std::string& fontName, int pixelSize);

private:
    struct Open {
        SizedFont font;
        // The bytes of a face read into memory, which FreeType reads from while the face is open.
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };
    // Declared before the open faces, so that it outlives them.
    struct Library {
        FT_Library handle = nullptr;
        ~Library();
    };

    std::optional<Open> open(const FontFace& face, int pixelSize);
    FT_Face openFace(const FontFace& face, std::shared_ptr<const std::vector<uint8_t>>& bytes);
    static void close(Open& open);

    Library library_;
    FontResolver resolver_;
    std::unordered_map<std::string, std::weak_ptr<const std::vector<uint8_t>>> bytesByFile_;
    RecentFonts<Open> open_;
};

} // namespace engine
