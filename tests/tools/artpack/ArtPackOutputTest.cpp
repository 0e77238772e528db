// The pack the build drew, read back as the game would read it: every sheet's property list and
// texture, every frame at its manifest size inside its texture, the loose files and the sounds.
#include "tools/artpack/ArtPackTestSupport.h"

#include "artpack/ArtPackWriter.h"

#include <SDL_image.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder comes from the build as a macro. These tests only read it; the pack must have been
// written before they run.
const fs::path kPack = KOBARU_ART_PACK_DIR;

// Lets unique_ptr release a surface through SDL, which allocated it. Plain delete would be wrong
// here.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Decoded as 32-bit ARGB, so pixels read the same whatever the file's own format.
Surface loadPng(const fs::path& path) {
    // Both surfaces have an owner: the loaded one is freed on return and the converted one goes to
    // the caller. The result is null when the file cannot be read or when the conversion fails, so
    // callers test it before use.
    Surface loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        return nullptr;
    }
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Rows lie pitch bytes apart, which may be more than 4 times the width, so the row is found in
// bytes and the column in whole pixels. The surface must be 32-bit, as loadPng returns it, and x
// and y must lie inside, since nothing is checked here.
uint32_t pixelAt(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

struct Rect {
    int x, y, w, h;
};

// True as soon as one pixel has an alpha above 0; alpha is the top byte of an ARGB value. An empty
// rectangle has no ink. The rectangle must lie within the surface.
bool hasInk(SDL_Surface* surface, const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (pixelAt(surface, x, y) >> 24 != 0) {
                return true;
            }
        }
    }
    return false;
}

// Reads text such as {{2,2},{120,120}}. sscanf returns how many numbers it stored, so anything but
// 4 means the text broke off or had another form; rect may then be partly filled and must not be
// used.
bool parseRect(const char* text, Rect& rect) {
    return text != nullptr && std::sscanf(text, "{{%d,%d},{%d,%d}}", &rect.x, &rect.y, &rect.w, &rect.h) == 4;
}

// The value element that follows <key>name</key> in a property-list dictionary.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* name) {
    // A property list puts keys and values side by side as siblings, so the value is simply the
    // next element after the key. The search stays among the direct children, which keeps a key of
    // the same name in a nested dictionary from being found. The result is null when the key is
    // absent, and dict itself must not be null.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key")) {
        if (key->GetText() != nullptr && std::string(key->GetText()) == name) {
            return key->NextSiblingElement();
        }
    }
    return nullptr;
}

// One texture of a sheet as the pack wrote it: the main file or a part it lists.
struct SheetPart {
    std::string file;
    std::string textureFileName;
    // Kept as the text from the file, in the form {width,height}, so the test can compare it with
    // the size of the decoded texture.
    std::string size;
    // Null when the picture could not be decoded; readSheet does not report that, its callers have
    // to look. The owned surface also makes a SheetPart movable but not copyable.
    Surface texture;
    std::map<std::string, Rect> frames;
    std::set<std::string> rotated;
};

// The sheet's file and every part it lists, in that order; empty (a failure recorded) when a file
// is missing or malformed.
std::vector<SheetPart> readSheet(const fs::path& folder, const std::string& name) {
    std::vector<SheetPart> parts;
    std::vector<std::string> files{name + ".plist"};
    // The list grows while it is walked, because the main file adds its parts to it. That is why
    // the loop counts an index and compares with the current size; iterators could become invalid
    // when the vector grows.
    for (size_t i = 0; i < files.size(); ++i) {
        tinyxml2::XMLDocument document;
        if (document.LoadFile((folder / files[i]).string().c_str()) != tinyxml2::XML_SUCCESS) {
            ADD_FAILURE() << "cannot read " << files[i];
            return {};
        }
        const tinyxml2::XMLElement* root = document.FirstChildElement("plist")->FirstChildElement("dict");
        const tinyxml2::XMLElement* frames = valueOf(root, "frames");
        const tinyxml2::XMLElement* metadata = valueOf(root, "metadata");
        // The three lookups can give null and are used directly below, so a file lacking one of
        // them ends the reading with a clear message.
        if (frames == nullptr || metadata == nullptr || valueOf(metadata, "textureFileName") == nullptr) {
            ADD_FAILURE() << files[i] << " has no frames, metadata or texture name";
            return {};
        }
        // The reference is valid until the next emplace_back, and it is used within this round of
        // the loop only.
        SheetPart& part = parts.emplace_back();
        part.file = files[i];
        part.textureFileName = valueOf(metadata, "textureFileName")->GetText();
        part.size = valueOf(metadata, "size")->GetText();
        part.texture = loadPng(folder / part.textureFileName);
        // Parts are taken from the main file alone. If a part listed others in turn, files could
        // be read twice or without end.
        if (const tinyxml2::XMLElement* list = valueOf(metadata, "parts"); list != nullptr && i == 0) {
            for (const tinyxml2::XMLElement* item = list->FirstChildElement("string"); item != nullptr;
                 item = item->NextSiblingElement("string")) {
                files.push_back(item->GetText());
            }
        }
        // Keys and dictionaries alternate here: the loop steps from key to key, and the dictionary
        // that belongs to a key is the next one after it.
        for (const tinyxml2::XMLElement* key = frames->FirstChildElement("key"); key != nullptr;
             key = key->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* frame = key->NextSiblingElement("dict");
            Rect rect{};
            if (!parseRect(valueOf(frame, "frame")->GetText(), rect)) {
                ADD_FAILURE() << key->GetText() << " in " << files[i] << " has no frame";
                return {};
            }
            part.frames[key->GetText()] = rect;
            // A property list writes a truth value as an empty element, true or false, so the
            // answer is the element's name and not its text.
            if (std::string(valueOf(frame, "rotated")->Value()) == "true") {
                part.rotated.insert(key->GetText());
            }
        }
    }
    return parts;
}

class ArtPackOutput : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing pack gives one clear
    // message instead of a row of unreadable files.
    void SetUp() override { ASSERT_TRUE(fs::exists(kPack / artpack::kStampFileName)) << "no pack under " << kPack; }
    // googletest makes a new fixture object for each test, so each one starts with a freshly
    // loaded plan.
    artpack::ArtPackPlan plan = artpack_test::projectPlan();
};

} // namespace

// A sheet whose frames take more than one texture may hold lies in parts, each its own texture.
TEST_F(ArtPackOutput, EverySheetHoldsItsFramesAtTheirSizesInsideItsTextures) {
    size_t sheetsInParts = 0;
    for (const artpack::Sheet& sheet : plan.sheets) {
        SCOPED_TRACE(sheet.name);
        const std::vector<SheetPart> parts = readSheet(kPack / plan.sheetFolder, sheet.name);
        ASSERT_FALSE(parts.empty());
        sheetsInParts += parts.size() > 1 ? 1 : 0;
        size_t frameCount = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const SheetPart& part = parts[i];
            SCOPED_TRACE(part.file);
            // The first file has the sheet's own name and the parts count from 2: index 1 of
            // lang_ja is lang_ja.part2.
            const std::string name = i == 0 ? sheet.name : sheet.name + ".part" + std::to_string(i + 1);
            EXPECT_EQ(part.file, name + ".plist");
            EXPECT_EQ(part.textureFileName, name + ".png");
            ASSERT_TRUE(part.texture) << IMG_GetError();
            EXPECT_EQ(part.size, "{" + std::to_string(part.texture->w) + "," + std::to_string(part.texture->h) + "}");
            EXPECT_LE(std::max(part.texture->w, part.texture->h), artpack::kMaxSheetSide);
            // This pack is drawn without turned frames, which is what lets the sizes below be
            // compared directly, width with width and height with height.
            EXPECT_TRUE(part.rotated.empty());
            frameCount += part.frames.size();
        }
        // Together with the check at the end of the loop this puts each frame in exactly one
        // place: the number of entries equals the number of planned frames and each planned name
        // is present, so none is left over for a second copy.
        ASSERT_EQ(frameCount, sheet.frames.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            std::vector<Rect> rects;
            for (const auto& [frameName, r] : parts[i].frames) {
                const artpack::Picture* picture = artpack_test::findFrame(plan, frameName);
                ASSERT_NE(picture, nullptr) << frameName;
                EXPECT_EQ(r.w, picture->width) << frameName;
                EXPECT_EQ(r.h, picture->height) << frameName;
                SDL_Surface* texture = parts[i].texture.get();
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= texture->w && r.y + r.h <= texture->h) << frameName;
                for (const Rect& other : rects) {
                    // Frames may touch but not overlap, hence <= and no gap: one that ends at x =
                    // 120 may have a neighbour starting at 120. The wider spacing is tested on the
                    // packer itself.
                    const bool apart = r.x + r.w <= other.x || other.x + other.w <= r.x || r.y + r.h <= other.y ||
                                       other.y + other.h <= r.y;
                    EXPECT_TRUE(apart) << frameName << " overlaps another frame";
                }
                EXPECT_TRUE(hasInk(texture, r)) << frameName << " is blank";
                rects.push_back(r);
            }
        }
        std::set<std::string> held;
        for (const SheetPart& part : parts) {
            for (const auto& entry : part.frames) {
                held.insert(entry.first);
            }
        }
        for (const artpack::Picture& picture : sheet.frames) {
            EXPECT_EQ(held.count(picture.name), 1u) << picture.name;
        }
    }
    // Keeps the reading of parts under test. If all sheets fitted one texture, the checks on part
    // names and on frames spread over several files would have nothing to work on.
    EXPECT_GT(sheetsInParts, 0u) << "the language sheets no longer fit one texture";
}

TEST_F(ArtPackOutput, FramesAreDrawnNotLeftBlank) {
    const std::vector<SheetPart> food = readSheet(kPack / plan.sheetFolder, "food-1");
    ASSERT_EQ(food.size(), 1u);
    ASSERT_TRUE(food[0].texture);
    // at throws when the frame is missing, which fails the test, whereas [] on a map that is not
    // const would invent an empty rectangle.
    const Rect still = food[0].frames.at("food_00_00.png");
    // The body of a food is opaque at its centre and the corners stay clear for the cell behind it.
    EXPECT_EQ(pixelAt(food[0].texture.get(), still.x + still.w / 2, still.y + still.h / 2) >> 24, 255u);
    EXPECT_EQ(pixelAt(food[0].texture.get(), still.x, still.y) >> 24, 0u);
}

TEST_F(ArtPackOutput, LooseFilesHaveTheirSizesAndTheOnePixelFilesTheirColours) {
    for (const artpack::Picture& file : plan.files) {
        const Surface image = loadPng(kPack / file.name);
        ASSERT_TRUE(image) << file.name << ": " << IMG_GetError();
        EXPECT_EQ(image->w, file.width) << file.name;
        EXPECT_EQ(image->h, file.height) << file.name;
    }
    struct Case {
        const char* path;
        uint32_t argb;
    };
    // Written as alpha, red, green, blue. The alpha 0x96 is 150 in decimal, the number in that
    // file's name, so the black is partly see-through.
    const Case colours[] = {{"artworks/Game/bg/bg_white.png", 0xFFFFFFFFu},
                            {"artworks/Game/bg/bg_black.png", 0xFF000000u},
                            {"artworks/Game/bg/bg_black_150.png", 0x96000000u},
                            {"artworks/Ads/none.png", 0x00000000u},
                            {"artworks/Game/bg/bg_piece_white.png", 0xFFFFFFFFu}};
    for (const Case& c : colours) {
        const Surface image = loadPng(kPack / c.path);
        ASSERT_TRUE(image) << c.path;
        // The first and last pixel stand for the whole picture. In the 1 x 1 files they are the
        // same pixel; in the 160 x 160 file they are opposite corners.
        EXPECT_EQ(pixelAt(image.get(), 0, 0), c.argb) << c.path;
        EXPECT_EQ(pixelAt(image.get(), image->w - 1, image->h - 1), c.argb) << c.path;
    }
}

TEST_F(ArtPackOutput, DigitStripsHoldOneDrawnCharacterPerCell) {
    struct Case {
        const char* path;
        int cellWidth;
        int cells;
    };
    for (const Case& c :
         {Case{"artworks/Game/game/num_score.png", 20, 10}, Case{"artworks/Game/game/num_ranking_numer.png", 16, 14}}) {
        const Surface strip = loadPng(kPack / c.path);
        ASSERT_TRUE(strip) << c.path;
        // The width must be an exact number of cells, 20 x 10 = 200 and 16 x 14 = 224, because the
        // loops below use these numbers to reach pixels and would leave a narrower strip.
        ASSERT_EQ(strip->w, c.cellWidth * c.cells);
        std::set<std::vector<uint32_t>> distinct;
        for (int cell = 0; cell < c.cells; ++cell) {
            std::vector<uint32_t> pixels;
            int inked = 0;
            for (int y = 0; y < strip->h; ++y) {
                for (int x = cell * c.cellWidth; x < (cell + 1) * c.cellWidth; ++x) {
                    pixels.push_back(pixelAt(strip.get(), x, y));
                    // Counts pixels more than half opaque, so a faint smear does not pass for a
                    // character.
                    inked += (pixels.back() >> 24) > 128 ? 1 : 0;
                }
            }
            EXPECT_GT(inked, 0) << c.path << " cell " << cell << " is empty";
            distinct.insert(pixels);
        }
        // The set keeps equal cells once. If two of the ten digits were drawn alike, it would hold
        // 9.
        EXPECT_EQ(distinct.size(), static_cast<size_t>(c.cells)) << c.path << " has two equal cells";
    }
}

TEST_F(ArtPackOutput, SoundsAreDistinctPcmWavesOfTheirLength) {
    std::set<std::string> bodies;
    for (const artpack::Sound& sound : plan.sounds) {
        SCOPED_TRACE(sound.path);
        const std::string bytes = artpack_test::readText(kPack / sound.path);
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // WAV numbers have their low byte first. The casts to uint8_t are needed because char may
        // be signed: a byte such as 0xAC would turn negative and spoil the upper bits when the two
        // are joined.
        const auto u16 = [&](size_t at) {
            return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        };
        const auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
        };
        EXPECT_EQ(u16(20), 1); // PCM
        EXPECT_EQ(u16(22), 1); // mono
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        // The length in the data header must account for the rest of the file, so nothing may
        // follow the samples.
        EXPECT_EQ(u32(40), bytes.size() - 44);
        // Two bytes a sample at 22050 a second: a file of 8864 bytes has 8820 bytes of samples,
        // 4410 in number, and lasts 0.2 s. The tolerance of 0.01 s leaves room for rounding a beat
        // to whole samples.
        const double seconds = (bytes.size() - 44) / 2.0 / 22050;
        EXPECT_NEAR(seconds, sound.beat * sound.notes.size(), 0.01);
        // The set keeps equal files once, so two sounds with the same bytes make it smaller than
        // the list.
        bodies.insert(bytes);
    }
    EXPECT_EQ(bodies.size(), plan.sounds.size());
}

// A frame with words of each language is drawn in it: the three sheets' pictures differ well beyond
// the corner tag that names the sheet.
TEST_F(ArtPackOutput, EachLanguageSheetShowsItsOwnWords) {
    // Copies one frame's pixels row by row from whichever part of the sheet holds it, so the
    // result does not depend on where the packer put the frame. It is empty when no part with a
    // readable texture has the frame. The sheet is read from disk again on each call.
    const auto crop = [](const std::string& sheet, const char* frame) {
        std::vector<uint32_t> pixels;
        for (const SheetPart& part : readSheet(kPack / "artworks/Game/plist", sheet)) {
            const auto found = part.frames.find(frame);
            if (!part.texture || found == part.frames.end()) {
                continue;
            }
            const Rect& rect = found->second;
            for (int y = 0; y < rect.h; ++y) {
                for (int x = 0; x < rect.w; ++x) {
                    pixels.push_back(pixelAt(part.texture.get(), rect.x + x, rect.y + y));
                }
            }
        }
        return pixels;
    };
    for (const char* frame : {"top_txt.png", "btn_start_off.png", "txt_topping_delete.png"}) {
        const std::vector<uint32_t> japanese = crop("lang_ja", frame);
        ASSERT_FALSE(japanese.empty()) << frame;
        for (const char* sheet : {"lang_zh", "lang_sh"}) {
            const std::vector<uint32_t> other = crop(sheet, frame);
            // Equal sizes are needed because the pixels are compared by one index in both lists.
            ASSERT_EQ(other.size(), japanese.size()) << frame << " in " << sheet;
            size_t differing = 0;
            for (size_t i = 0; i < other.size(); ++i) {
                differing += other[i] != japanese[i] ? 1 : 0;
            }
            // More than a tenth of the pixels must differ. For top_txt.png with 440 x 80 = 35200
            // pixels that means at least 3521.
            EXPECT_GT(differing, japanese.size() / 10) << frame << " in " << sheet << " looks like the Japanese one";
        }
    }
    EXPECT_NE(crop("lang_zh", "top_txt.png"), crop("lang_sh", "top_txt.png"));
}

// The score and rank strips sit on cream panels: most of their ink is dark, the outline light.
TEST_F(ArtPackOutput, DigitStripsAreDarkOnTheLightPanels) {
    for (const char* path : {"artworks/Game/game/num_score.png", "artworks/Game/game/num_ranking_numer.png"}) {
        const Surface strip = loadPng(kPack / path);
        ASSERT_TRUE(strip) << path;
        int inked = 0;
        int dark = 0;
        for (int y = 0; y < strip->h; ++y) {
            for (int x = 0; x < strip->w; ++x) {
                const uint32_t pixel = pixelAt(strip.get(), x, y);
                // Leaves out the soft edges, whose colour is blended with what lies behind and
                // says little about the ink.
                if (pixel >> 24 < 200) {
                    continue;
                }
                ++inked;
                // A weighted brightness from 0 to 255 in whole numbers, the weights adding up to
                // 1000. The colour 60, 40, 30 gives 44840 / 1000 = 44 and counts as dark; white
                // gives 255.
                const int luminance =
                    (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) / 1000;
                dark += luminance < 100 ? 1 : 0;
            }
        }
        ASSERT_GT(inked, 0) << path;
        // Asks for more than a third of the ink to be dark, which leaves room for the light
        // outline: of 3000 inked pixels at least 1001 must be dark.
        EXPECT_GT(dark * 3, inked) << path << ": the digits are too pale for a cream panel";
    }
}
