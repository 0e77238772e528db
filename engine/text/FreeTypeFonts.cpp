/*
 * Opens font faces with FreeType, pairs each with a HarfBuzz font for shaping and works out its
 * line metrics. A request is resolved to a face first, then looked up in the cache of recent
 * sizes, which calls back into open on a miss and close on eviction. Sizes of one shipped file
 * share a single copy of its bytes, held by the open faces.
 */
#include "engine/text/FreeTypeFonts.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

namespace engine {
namespace {

constexpr const char* kTag = "fonts";

// Rounds 26.6 fixed point (64 units to a pixel) up: 64 gives 1, while 65 becomes 128 and gives 2.
int ceilPixels(FT_Long value26Dot6) {
    return static_cast<int>((value26Dot6 + 63) & -64) / 64;
}

} // namespace

FreeTypeFonts::FreeTypeFonts() : open_(close) {
    if (FT_Init_FreeType(&library_.handle) != 0) {
        Log::error(kTag, "FreeType does not start: no text is drawn");
        library_.handle = nullptr;
    }
}

FreeTypeFonts::Library::~Library() {
    if (handle != nullptr) {
        FT_Done_FreeType(handle);
    }
}

void FreeTypeFonts::close(Open& open) {
    // The shaper holds its own reference to the face, so the face is freed once both are released.
    // The bytes must last until then; they go afterwards, with the Open itself.
    hb_font_destroy(open.font.shaper);
    FT_Done_Face(open.font.face);
    open.font = SizedFont{};
}

FT_Face FreeTypeFonts::openFace(const FontFace& face, std::shared_ptr<const std::vector<uint8_t>>& bytes) {
    FT_Face opened = nullptr;
    if (!face.file.empty() && face.file.front() == '/') {
        // An installed font: FreeType reads only the tables it needs.
        return FT_New_Face(library_.handle, face.file.c_str(), face.index, &opened) == 0 ? opened : nullptr;
    }
    // The map holds weak pointers, so a file's bytes are freed when its last open size closes and
    // read again when next needed.
    bytes = bytesByFile_[face.file].lock();
    if (bytes == nullptr) {
        bytes = std::make_shared<const std::vector<uint8_t>>(FileUtils::getInstance().getDataFromFullPath(face.file));
        bytesByFile_[face.file] = bytes;
    }
    if (bytes->empty()) {
        return nullptr;
    }
    return FT_New_Memory_Face(library_.handle, bytes->data(), static_cast<FT_Long>(bytes->size()), face.index,
                              &opened) == 0
               ? opened
               : nullptr;
}

// The returned pointer belongs to the cache and is good until that size is evicted, so fetch it
// anew rather than keep it.
const SizedFont* FreeTypeFonts::font(const std::string& fontName, int pixelSize) {
    if (library_.handle == nullptr) {
        return nullptr;
    }
    Open* found = open_.get(resolver_.resolve(fontName), pixelSize,
                            [this](const FontFace& face, int size) { return open(face, size); });
    return found != nullptr ? &found->font : nullptr;
}

std::optional<FreeTypeFonts::Open> FreeTypeFonts::open(const FontFace& face, int size) {
    Open open;
    open.font.face = openFace(face, open.bytes);
    // With no resolution given FreeType assumes 72 dpi, where a point is a pixel; size 20 is
    // passed as 1280.
    if (open.font.face == nullptr || FT_Set_Char_Size(open.font.face, 0, size * 64, 0, 0) != 0) {
        Log::error(kTag, "cannot open font %s", face.file.c_str());
        if (open.font.face != nullptr) {
            FT_Done_Face(open.font.face);
        }
        return std::nullopt;
    }
    FT_Face ft = open.font.face;
    open.font.pixelSize = size;
    if (FT_IS_SCALABLE(ft)) {
        const FT_Fixed scale = ft->size->metrics.y_scale;
        // The descender is negative, so subtracting it adds. With 1000 units to the em, ascender
        // 900, descender -300 and size 20, the ascent is 18 and the height 24.
        open.font.ascent = ceilPixels(FT_MulFix(ft->ascender, scale));
        open.font.height = ceilPixels(FT_MulFix(ft->ascender - ft->descender, scale));
    } else {
        open.font.ascent = ceilPixels(ft->size->metrics.ascender);
        open.font.height = ceilPixels(ft->size->metrics.height);
    }
    open.font.shaper = hb_ft_font_create_referenced(ft);
    hb_ft_font_set_load_flags(open.font.shaper, FT_LOAD_DEFAULT);
    return open;
}

} // namespace engine
