#include "artpack/ArtPackWriter.h"

#include "artpack/Painters.h"
#include "artpack/PlistWriter.h"
#include "artpack/ShelfPacker.h"
#include "artpack/TextPainter.h"
#include "artpack/ToneWriter.h"

#include <filesystem>
#include <fstream>

namespace artpack {

namespace {

namespace fs = std::filesystem;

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

std::string languageTag(const Sheet& sheet) {
    const std::string prefix = "lang_";
    return sheet.name.rfind(prefix, 0) == 0 ? sheet.name.substr(prefix.size()) : sheet.name;
}

// Runs one entry's drawing: a picture whose surface cannot be made (no memory for it) fails the pack
// with the entry's name instead of ending the generator.
template <typename Draw> bool drawEntry(const std::string& entry, std::string& error, Draw draw) {
    try {
        return draw();
    } catch (const std::exception& failure) {
        error = entry + ": " + failure.what();
        return false;
    }
}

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

bool writeSheet(const Sheet& sheet, const std::vector<Canvas>& pictures, const fs::path& folder, TextPainter& text,
                std::string& error) {
    std::vector<PackedRect> sizes;
    for (const Picture& frame : sheet.frames) {
        sizes.push_back({0, 0, frame.width, frame.height});
    }
    const PackedSheet packed = packShelves(sizes, kMaxSheetWidth, kFramePadding);
    Canvas texture(std::max(1, packed.width), std::max(1, packed.height));
    std::vector<SheetFrame> frames;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PackedRect& rect = packed.rects[i];
        texture.copy(pictures[i], rect.x, rect.y);
        if (sheet.isLanguageSheet) {
            paintLanguageTag(texture, text, languageTag(sheet), rect.x, rect.y, rect.width, rect.height);
        }
        frames.push_back({sheet.frames[i].name, rect});
    }
    const std::string textureName = sheet.name + ".png";
    return writePng(texture, folder / textureName, error) &&
           writeBytes(folder / (sheet.name + ".plist"),
                      sheetPlist(textureName, texture.width(), texture.height(), frames), error);
}

} // namespace

bool writeArtPack(const ArtPackPlan& plan, const std::string& outputDirectory, std::string& error) {
    TextPainter text;
    if (!text.ready(error)) {
        return false;
    }
    const fs::path root(outputDirectory);
    std::error_code code;
    fs::remove(root / kStampFileName, code);
    size_t frameCount = 0;
    // The language sheets hold the same pictures; only their tags differ, so they are drawn once.
    std::vector<Canvas> languagePictures;
    std::vector<Canvas> sheetPictures;
    for (const Sheet& sheet : plan.sheets) {
        if (sheet.isLanguageSheet && languagePictures.empty() && !paintFrames(sheet, text, languagePictures, error)) {
            return false;
        }
        if (!sheet.isLanguageSheet && !paintFrames(sheet, text, sheetPictures, error)) {
            return false;
        }
        const std::vector<Canvas>& pictures = sheet.isLanguageSheet ? languagePictures : sheetPictures;
        if (!drawEntry("sheet " + sheet.name, error,
                       [&] { return writeSheet(sheet, pictures, root / plan.sheetFolder, text, error); })) {
            return false;
        }
        frameCount += sheet.frames.size();
    }
    for (const Picture& file : plan.files) {
        if (!drawEntry("file " + file.name, error,
                       [&] { return writePng(paintPicture(file, text), root / file.name, error); })) {
            return false;
        }
    }
    for (const Sound& sound : plan.sounds) {
        const std::vector<uint8_t> wav = toneWav(sound);
        if (!writeBytes(root / sound.path, std::string(wav.begin(), wav.end()), error)) {
            return false;
        }
    }
    const std::string stamp = std::to_string(plan.sheets.size()) + " sheets, " + std::to_string(frameCount) +
                              " frames, " + std::to_string(plan.files.size()) + " files, " +
                              std::to_string(plan.sounds.size()) + " sounds\n";
    return writeBytes(root / kStampFileName, stamp, error);
}

} // namespace artpack
