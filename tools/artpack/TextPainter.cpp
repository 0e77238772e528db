/*
 * Fits words into boxes and blends them onto a canvas with SDL_ttf. The constructor looks up one
 * face for Latin and one for CJK text and records any failure, after which drawing does nothing.
 * Drawing splits the text into lines, picks one face for all of it, searches downwards for a size
 * that fits and renders line by line. Measuring and drawing share one cache of opened fonts, keyed
 * by face and size.
 */
#include "artpack/TextPainter.h"

#include <fontconfig/fontconfig.h>

#include <sstream>
#include <vector>

namespace artpack {

namespace {

bool hasCjk(const std::string& text) {
    // Every code point from U+2E80 on is encoded in three or more bytes starting at 0xE2 or above.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+2E80 starts with the bytes E2 BA, so a dash such as E2 80 93 stays Latin. Continuation
        // bytes end at 0xBF and can't be mistaken for a lead byte here.
        if (byte >= 0xE3 || (byte == 0xE2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xBA)) {
            return true;
        }
    }
    return false;
}

// Blank lines in the middle are kept, a final line break adds no line, and empty text gives no
// lines at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TextPainter::TextPainter() {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return;
    }
    latin_ = engine::FontResolver::findInstalled("DejaVu Sans:bold");
    cjk_ = engine::FontResolver::findInstalled("Noto Sans CJK SC:bold");
    // Fontconfig is shut down only after both lookups; from here on just the stored file names and
    // face indexes are used.
    FcFini();
    // Opening both faces at a trial size proves that the files load. Either one failing makes the
    // painter unusable, even for text that needs only the other.
    if (font(false, 20) == nullptr || font(true, 20) == nullptr) {
        error_ = "no usable installed font (fontconfig found '" + latin_.file + "' and '" + cjk_.file + "')";
    }
}

TextPainter::~TextPainter() {
    // Fonts have to be closed before TTF_Quit. Entries are null where opening failed.
    for (auto& [key, opened] : fonts_) {
        if (opened != nullptr) {
            TTF_CloseFont(opened);
        }
    }
    TTF_Quit();
}

bool TextPainter::ready(std::string& error) const {
    error = error_;
    return error_.empty();
}

// The painter owns the fonts it returns, and they stay open until its destructor. A failed open is
// cached as null too, so it isn't tried again for the same size.
TTF_Font* TextPainter::font(bool cjk, int size) {
    const auto key = std::make_pair(cjk, size);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second;
    }
    const engine::FontFace& face = cjk ? cjk_ : latin_;
    TTF_Font* opened = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (opened != nullptr) {
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    }
    fonts_[key] = opened;
    return opened;
}

bool TextPainter::fits(bool cjk, int size, const std::vector<std::string>& lines, float w, float h) {
    TTF_Font* sized = font(cjk, size);
    if (sized == nullptr) {
        return false;
    }
    // The lines may be 15% taller than the box, since font height includes room above and below
    // most letters: two lines of 30 pass in a height of 53 but not in 52.
    if (static_cast<float>(TTF_FontHeight(sized)) * lines.size() > h * 1.15f) {
        return false;
    }
    for (const std::string& line : lines) {
        int lineWidth = 0;
        int lineHeight = 0;
        if (TTF_SizeUTF8(sized, line.c_str(), &lineWidth, &lineHeight) != 0 || lineWidth > w) {
            return false;
        }
    }
    return true;
}

int TextPainter::fittedSize(const std::string& text, float w, float h, int maxSize, int outlineWidth) {
    const std::vector<std::string> lines = splitLines(text);
    const bool cjk = hasCjk(text);
    const float innerW = w - 2.0f * outlineWidth;
    const float innerH = h - 2.0f * outlineWidth;
    int size = std::max(6, maxSize);
    // Steps are a tenth above 40 and single pixels below, so from 200 it tries 180, 162, 145 and
    // so on. The result is the first tried size that fits; 6 is returned without a check, even if
    // the text is still too large.
    while (size > 6 && !fits(cjk, size, lines, innerW, innerH)) {
        size = size > 40 ? size * 9 / 10 : size - 1;
    }
    return size;
}

// Only the rendered alpha is used, as coverage for the given colour, which is why all text can be
// rendered in white. The caller keeps ownership of the surface passed in.
void TextPainter::blendText(Canvas& canvas, SDL_Surface* text, int x, int y, Rgba colour) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return;
    }
    for (int py = 0; py < argb->h; ++py) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond the visible width.
        const auto* line =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + py * argb->pitch);
        for (int px = 0; px < argb->w; ++px) {
            const auto alpha = static_cast<uint8_t>(line[px] >> 24);
            if (alpha != 0) {
                canvas.blend(x + px, y + py, colour, alpha / 255.0f);
            }
        }
    }
    SDL_FreeSurface(argb);
}

void TextPainter::draw(Canvas& canvas, const std::string& text, float x, float y, float w, float h, Rgba colour,
                       int maxSize, Rgba outline, int outlineWidth) {
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty() || !error_.empty()) {
        return;
    }
    const bool cjk = hasCjk(text);
    TTF_Font* sized = font(cjk, fittedSize(text, w, h, maxSize, outlineWidth));
    if (sized == nullptr) {
        return;
    }
    const int lineHeight = TTF_FontHeight(sized);
    const float top = y + (h - lineHeight * static_cast<float>(lines.size())) / 2;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line renders nothing but keeps its height, because positions are computed from
        // the line index.
        if (lines[i].empty()) {
            continue;
        }
        SDL_Surface* fill = TTF_RenderUTF8_Blended(sized, lines[i].c_str(), white);
        if (fill == nullptr) {
            continue;
        }
        const int left = static_cast<int>(std::lround(x + (w - fill->w) / 2));
        const int lineTop = static_cast<int>(std::lround(top + i * lineHeight));
        if (outlineWidth > 0) {
            // The outline is a setting of the cached font, so it must go back to 0 or later
            // measuring and filling would include it. The outlined image is larger by the outline
            // width on each side, hence the shift left and up; the fill then goes on top.
            TTF_SetFontOutline(sized, outlineWidth);
            SDL_Surface* edge = TTF_RenderUTF8_Blended(sized, lines[i].c_str(), white);
            TTF_SetFontOutline(sized, 0);
            if (edge != nullptr) {
                blendText(canvas, edge, left - outlineWidth, lineTop - outlineWidth, outline);
                SDL_FreeSurface(edge);
            }
        }
        blendText(canvas, fill, left, lineTop, colour);
        SDL_FreeSurface(fill);
    }
}

} // namespace artpack
