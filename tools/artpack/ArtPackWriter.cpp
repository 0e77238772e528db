/*
 * Turns a plan of sheets, loose pictures and sounds into files under one output folder.
 * writeArtPack drives the work: it paints the frames, hands each sheet to writeSheet for tagging,
 * trimming, packing and writing, then writes the loose pictures and the sounds. Painted pictures,
 * trimmed pictures and packed rectangles are matched to a sheet's frames by index alone, so their
 * order must stay the same from step to step. Failures come back as false with the reason in one
 * shared error string, and drawEntry brings exceptions from drawing into the same form.
 */
#include "artpack/ArtPackWriter.h"

#include "artpack/Mp3Writer.h"
#include "artpack/Painters.h"
#include "artpack/PlistWriter.h"
#include "artpack/ShelfPacker.h"
#include "artpack/TextPainter.h"
#include "artpack/ToneWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace artpack {

namespace {

namespace fs = std::filesystem;

// A folder that cannot be created is not reported by itself: the stream then fails to open, stays
// failed through the write, and the one check at the end catches both cases.
bool writeBytes(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool writePng(const Canvas& canvas, const fs::path& path, std::string& error) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    if (!canvas.savePng(path.string())) {
        error = "cannot write " + path.string() + ": " + SDL_GetError();
        return false;
    }
    return true;
}

// "lang_de" gives "de"; a name without the prefix is its own tag. Searching backwards from
// position 0 tests only the start of the name.
std::string languageTag(const Sheet& sheet) {
    const std::string prefix = "lang_";
    return sheet.name.rfind(prefix, 0) == 0 ? sheet.name.substr(prefix.size()) : sheet.name;
}

// Runs one entry's drawing: a picture whose surface cannot be made (no memory for it) fails the pack
// with the entry's name instead of ending the generator.
template <typename Draw> bool drawEntry(const std::string& entry, std::string& error, Draw draw) {
    try {
        // A plain false passes through with the error that draw set itself; only an exception gets
        // the entry's name put in front here.
        return draw();
    } catch (const std::exception& failure) {
        error = entry + ": " + failure.what();
        return false;
    }
}

// Leaves one canvas per frame in the sheet's order, which writeSheet relies on. The vector is
// cleared first because the caller reuses it from sheet to sheet; after a failure it holds only
// the frames painted so far.
bool paintFrames(const Sheet& sheet, TextPainter& text, std::vector<Canvas>& pictures, std::string& error) {
    pictures.clear();
    pictures.reserve(sheet.frames.size());
    for (const Picture& frame : sheet.frames) {
        if (!drawEntry("sheet " + sheet.name + ", frame " + frame.name, error, [&] {
                pictures.push_back(paintPicture(frame, text));
                return true;
            })) {
            return false;
        }
    }
    return true;
}

// The pixels of one frame as they go into the texture, and its record for the sheet (position to come).
struct KeptPicture {
    Canvas pixels;
    SheetFrame frame;
};

// Cuts the fully transparent margins off, keeping where the rest sat; a picture with nothing
// visible keeps its whole box.
KeptPicture keep(const Canvas& picture, const std::string& name, bool trim) {
    const int width = picture.width();
    const int height = picture.height();
    // The box starts inside out, so the first visible pixel sets all four sides. Visible pixels in
    // columns 2 to 6 and rows 3 to 4 end as left 2, top 3 and a kept size of 5 x 2, since right
    // and bottom are inclusive.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; trim && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.pixel(x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right is still -1 when no pixel was visible or when trimming is off, as the loop above then
    // never runs. Both cases keep the full picture at offset 0, 0.
    if (right < 0) {
        left = top = 0;
        right = width - 1;
        bottom = height - 1;
    }
    const int keptWidth = right - left + 1;
    const int keptHeight = bottom - top + 1;
    // The rectangle's position stays 0, 0 until writeSheet puts the packed one in its place; the
    // full size and the offset are final here.
    SheetFrame frame{name, {0, 0, keptWidth, keptHeight, false}, width, height, left, top};
    return {picture.cropped(left, top, keptWidth, keptHeight), frame};
}

// A pack drawn again over an older one leaves no part behind that the sheet no longer lists.
void removeEarlierParts(const fs::path& folder, const std::string& sheetName) {
    const std::string prefix = sheetName + ".part";
    std::error_code code;
    // The paths are gathered first and removed afterwards, because removing entries during the
    // walk leaves it unspecified whether the iterator still meets them. A folder that does not
    // exist yet sets the error code, which ends the walk with nothing to remove.
    std::vector<fs::path> earlier;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            earlier.push_back(it->path());
        }
    }
    for (const fs::path& path : earlier) {
        fs::remove(path, code);
    }
}

bool writeSheet(const Sheet& sheet, PlistFormat format, const std::vector<Canvas>& pictures, const fs::path& folder,
                TextPainter& text, const PackOptions& options, std::string& error) {
    // kept and sizes grow together, one entry per frame, so packed.rects[i] later belongs to
    // kept[i].
    std::vector<KeptPicture> kept;
    std::vector<PackedRect> sizes;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto ownWords = sheet.frames[i].languageTexts.find(languageTag(sheet));
        std::optional<Canvas> own;
        // Only a language sheet looks for words of its own. The frame is then painted again from a
        // copy of its description with the text exchanged, leaving the plan and the shared picture
        // as they were.
        if (sheet.isLanguageSheet && ownWords != sheet.frames[i].languageTexts.end()) {
            Picture inLanguage = sheet.frames[i];
            inLanguage.text = ownWords->second;
            own.emplace(paintPicture(inLanguage, text));
        }
        const Canvas& picture = own ? *own : pictures[i];
        // The tag goes onto a copy because the language sheets share one set of pictures; painted
        // in place, one language's tag would still be there under the next one.
        Canvas tagged(picture.width(), picture.height());
        tagged.copy(picture, 0, 0);
        if (sheet.isLanguageSheet) {
            paintLanguageTag(tagged, text, languageTag(sheet), 0, 0, static_cast<float>(picture.width()),
                             static_cast<float>(picture.height()));
        }
        // Trimming comes after tagging, so the pixels of the tag count as visible and are not cut
        // off.
        kept.push_back(keep(tagged, sheet.frames[i].name, options.trim));
        sizes.push_back(kept.back().frame.rect);
    }
    // The trimmed size counts, with padding on both sides: 1536 - 2 * 2 leaves 1532, so a frame
    // 1532 wide passes and one 1533 wide fails. The check runs before anything of this sheet is
    // removed or written.
    for (size_t i = 0; i < kept.size(); ++i) {
        const PackedRect& size = kept[i].frame.rect;
        if (std::max(size.width, size.height) + 2 * kFramePadding > kMaxSheetSide) {
            error = "sheet " + sheet.name + ", frame " + kept[i].frame.name + ": " + std::to_string(size.width) +
                    " x " + std::to_string(size.height) + " is larger than a texture may be (" +
                    std::to_string(kMaxSheetSide) + " a side, " + std::to_string(kFramePadding) +
                    " clear pixels around)";
            return false;
        }
    }
    const PackedSheet packed = options.rotate ? packColumnsTurningWide(sizes, kMaxSheetSide, kFramePadding)
                                              : packShelves(sizes, kMaxSheetSide, kFramePadding);
    std::vector<std::string> partNames;
    // At least one part is made, so a sheet for which the packer returns no parts still gets its
    // plist and a texture. Part index 0 has the plain sheet name and index 1 becomes ".part2".
    for (size_t part = 0; part < std::max<size_t>(1, packed.parts.size()); ++part) {
        partNames.push_back(part == 0 ? sheet.name : sheet.name + ".part" + std::to_string(part + 1));
    }
    // This must come before the loop that writes the parts, since it deletes by name and would
    // take the new ones too.
    removeEarlierParts(folder, sheet.name);
    std::vector<std::string> furtherSheets;
    for (size_t part = 1; part < partNames.size(); ++part) {
        furtherSheets.push_back(partNames[part] + ".plist");
    }
    for (size_t part = 0; part < partNames.size(); ++part) {
        const PartSize size = part < packed.parts.size() ? packed.parts[part] : PartSize{};
        // A surface needs some area, so a side of 0 becomes 1.
        Canvas texture(std::max(1, size.width), std::max(1, size.height));
        std::vector<SheetFrame> frames;
        for (size_t i = 0; i < kept.size(); ++i) {
            const PackedRect& rect = packed.rects[i];
            if (static_cast<size_t>(rect.part) != part) {
                continue;
            }
            // The pixels are turned here, while the rectangle's rotated flag goes into the plist
            // with the frame, so the two must agree.
            if (rect.rotated) {
                texture.copy(kept[i].pixels.turnedClockwise(), rect.x, rect.y);
            } else {
                texture.copy(kept[i].pixels, rect.x, rect.y);
            }
            SheetFrame frame = kept[i].frame;
            // The whole rectangle is replaced, which brings in the position, the part and the
            // rotated flag together; the offset and full size from keep stay.
            frame.rect = rect;
            frames.push_back(frame);
        }
        const std::string textureName = partNames[part] + ".png";
        if (!writePng(texture, folder / textureName, error) ||
            !writeBytes(folder / (partNames[part] + ".plist"),
                        sheetPlist(textureName, texture.width(), texture.height(), frames, format,
                                   part == 0 ? furtherSheets : std::vector<std::string>{}),
                        error)) {
            return false;
        }
    }
    return true;
}

bool writeSound(const Sound& sound, const fs::path& path, bool mp3, std::string& error) {
    if (!mp3) {
        const std::vector<uint8_t> wav = toneWav(sound);
        return writeBytes(path, std::string(wav.begin(), wav.end()), error);
    }
    // An empty result is the encoder's sign of failure, with its reason in error; the sound's path
    // is then put in front.
    const std::vector<uint8_t> encoded = encodeMp3(toneSamples(sound), kToneSampleRate, error);
    if (encoded.empty()) {
        error = sound.path + ": " + error;
        return false;
    }
    return writeBytes(path, std::string(encoded.begin(), encoded.end()), error);
}

} // namespace

// Words only switch options on, so whatever was set before the call stays set. When a word is
// refused, the words before it have already taken effect.
bool parsePackLayout(const std::string& list, PackOptions& options, std::string& error) {
    size_t start = 0;
    while (start <= list.size()) {
        // find gives npos after the last comma, and the minimum turns that into the end of the
        // list. For "rotated,trimmed" the words start at 0 and 8, and the next start of 16 ends
        // the loop. An empty list or a trailing comma yields an empty word, which is refused.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string word = list.substr(start, comma - start);
        if (word == "rotated") {
            options.rotate = true;
        } else if (word == "trimmed") {
            options.trim = true;
        } else if (word == "mixed-formats") {
            options.mixFormats = true;
        } else {
            error = "unknown pack layout \"" + word + "\" (rotated, trimmed, mixed-formats)";
            return false;
        }
        start = comma + 1;
    }
    return true;
}

bool writeArtPack(const ArtPackPlan& plan, const std::string& outputDirectory, std::string& error,
                  const PackOptions& options) {
    TextPainter text;
    if (!text.ready(error)) {
        return false;
    }
    const fs::path root(outputDirectory);
    std::error_code code;
    // The old stamp goes before anything is written, so a run that fails halfway does not leave
    // one that vouches for a mixed pack. A stamp that is not there is no error.
    fs::remove(root / kStampFileName, code);
    size_t frameCount = 0;
    // The language sheets hold the same pictures but for their tags and the frames with words of
    // their own language, so they are drawn once and those frames again for each sheet.
    std::vector<Canvas> languagePictures;
    std::vector<Canvas> sheetPictures;
    for (size_t index = 0; index < plan.sheets.size(); ++index) {
        const Sheet& sheet = plan.sheets[index];
        const PlistFormat format = options.mixFormats && index % 2 == 1 ? PlistFormat::Format3 : PlistFormat::Format2;
        // The first language sheet paints the pictures for all of them, and an empty vector means
        // that has not happened yet. This needs every language sheet to list the same frames in
        // the same order, as writeSheet pairs them by index.
        if (sheet.isLanguageSheet && languagePictures.empty() && !paintFrames(sheet, text, languagePictures, error)) {
            return false;
        }
        if (!sheet.isLanguageSheet && !paintFrames(sheet, text, sheetPictures, error)) {
            return false;
        }
        const std::vector<Canvas>& pictures = sheet.isLanguageSheet ? languagePictures : sheetPictures;
        if (!drawEntry("sheet " + sheet.name, error, [&] {
                return writeSheet(sheet, format, pictures, root / plan.sheetFolder, text, options, error);
            })) {
            return false;
        }
        // Language frames count once for each sheet they are written to, not once for each
        // painting.
        frameCount += sheet.frames.size();
    }
    for (const Picture& file : plan.files) {
        if (!drawEntry("file " + file.name, error,
                       [&] { return writePng(paintPicture(file, text), root / file.name, error); })) {
            return false;
        }
    }
    for (const Sound& sound : plan.sounds) {
        if (!writeSound(sound, root / sound.path, options.mp3, error)) {
            return false;
        }
    }
    const std::string stamp = std::to_string(plan.sheets.size()) + " sheets, " + std::to_string(frameCount) +
                              " frames, " + std::to_string(plan.files.size()) + " files, " +
                              std::to_string(plan.sounds.size()) + " sounds\n";
    return writeBytes(root / kStampFileName, stamp, error);
}

} // namespace artpack
