// The pack the build draws as a texture packer would lay it out (rotated, trimmed, formats 2 and 3,
// MP3 sounds), read back through the engine's sheet reader and checked against the plain pack: every
// frame must give back the plain pack's picture pixel for pixel.
#include "tools/artpack/ArtPackTestSupport.h"

#include "artpack/ArtPackWriter.h"
#include "engine/core/SpriteSheet.h"

#include <SDL_image.h>

#include <memory>

namespace {

namespace fs = std::filesystem;

const fs::path kPlain = KOBARU_ART_PACK_DIR;
const fs::path kPacked = KOBARU_PACKED_ART_PACK_DIR;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Converting to ARGB8888 lets pixels from both packs be compared as plain 32-bit numbers, whatever
// pixel format the image files decode to. An image that cannot be loaded gives null, which callers
// must check before reading pixels.
Surface loadArgb(const fs::path& path) {
    Surface loaded(IMG_Load(path.string().c_str()));
    return loaded ? Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)) : nullptr;
}

// The row step is done in bytes because pitch is a byte count and may include padding after the
// last pixel. There is no range check: x and y must lie inside a 32-bit surface, such as loadArgb
// returns.
uint32_t pixelAt(const SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

struct PlacedFrame {
    engine::SheetFrame frame;
    const SDL_Surface* texture = nullptr;
};

// A sheet and the parts it lists, read through the engine's reader, each frame with its texture.
struct ReadSheet {
    // Owns the surfaces that the frames below point to. Growing the vector or moving the ReadSheet
    // moves the owners but not the surfaces, so those raw pointers stay valid while the ReadSheet
    // lives.
    std::vector<Surface> textures;
    std::map<std::string, PlacedFrame> frames;
    int format = 0;
};

// Reads the named plist first, then the parts it lists. The list grows during the loop, so it is
// walked by index; a range-for would be left with invalid iterators after the insert.
ReadSheet readSheet(const fs::path& folder, const std::string& name) {
    ReadSheet read;
    std::vector<std::string> files{name + ".plist"};
    for (size_t i = 0; i < files.size(); ++i) {
        engine::SpriteSheet sheet;
        std::string error;
        const std::string text = artpack_test::readText(folder / files[i]);
        EXPECT_TRUE(engine::parseSpriteSheet(text, sheet, error)) << files[i] << ": " << error;
        if (i == 0) {
            // The format is judged from the main plist alone, by a key that format 3 uses for
            // rotation. A text without that key counts as format 2.
            read.format = text.find("<key>textureRotated</key>") != std::string::npos ? 3 : 2;
            files.insert(files.end(), sheet.parts.begin(), sheet.parts.end());
        }
        // Pushed even when loading failed, so back() belongs to this plist and its frames get a
        // null texture, which the picture test asserts against.
        read.textures.push_back(loadArgb(folder / sheet.textureFileName));
        EXPECT_TRUE(read.textures.back()) << sheet.textureFileName << ": " << IMG_GetError();
        for (const engine::SheetFrame& frame : sheet.frames) {
            read.frames[frame.name] = {frame, read.textures.back().get()};
        }
    }
    return read;
}

// The texel that shows pixel (u, v) (from the top-left) of a frame's kept box.
uint32_t texelOf(const SDL_Surface* texture, const engine::SheetFrame& frame, int u, int v) {
    const int x = static_cast<int>(frame.rect.origin.x);
    const int y = static_cast<int>(frame.rect.origin.y);
    const int keptHeight = static_cast<int>(frame.rect.size.height);
    // A rotated frame lies turned a quarter clockwise, while rect.size keeps the unturned size.
    // For a box 4 wide and 3 high stored at (10, 20), pixel (0, 0) is read at (12, 20) and pixel
    // (3, 2) at (10, 23).
    return frame.rotated ? pixelAt(texture, x + keptHeight - 1 - v, y + u) : pixelAt(texture, x + u, y + v);
}

} // namespace

// Walks the full original picture of a frame, not just the kept box, so that trimmed-away pixels
// are checked too. The plain frame is addressed straight from its origin, which relies on the
// plain pack being neither rotated nor trimmed.
TEST(PackedArtPack, EveryFrameGivesBackThePlainPicture) {
    ASSERT_TRUE(fs::exists(kPacked / artpack::kStampFileName)) << "no pack under " << kPacked;
    const artpack::ArtPackPlan plan = artpack_test::projectPlan();
    size_t rotated = 0, trimmed = 0, format3 = 0;
    for (const artpack::Sheet& sheet : plan.sheets) {
        SCOPED_TRACE(sheet.name);
        const ReadSheet plain = readSheet(kPlain / plan.sheetFolder, sheet.name);
        const ReadSheet packed = readSheet(kPacked / plan.sheetFolder, sheet.name);
        format3 += packed.format == 3 ? 1 : 0;
        // With equal counts, finding each packed name through at() below also proves that no plain
        // frame is absent from the packed sheet.
        ASSERT_EQ(packed.frames.size(), plain.frames.size());
        for (const auto& [name, placed] : packed.frames) {
            const engine::SheetFrame& frame = placed.frame;
            const engine::SheetFrame& whole = plain.frames.at(name).frame;
            const SDL_Surface* plainTexture = plain.frames.at(name).texture;
            const SDL_Surface* packedTexture = placed.texture;
            ASSERT_TRUE(plainTexture != nullptr && packedTexture != nullptr) << name;
            ASSERT_EQ(frame.originalSize, whole.originalSize) << name;
            rotated += frame.rotated ? 1 : 0;
            trimmed += frame.rect.size != frame.originalSize ? 1 : 0;
            // Where the kept box sits in the original picture, from its top-left corner.
            const float bottom = (frame.originalSize.height - frame.rect.size.height) / 2 + frame.offset.y;
            // The offset runs from the centre of the original to the centre of the kept box, with
            // y pointing up, so top is derived from bottom. A 60x40 box from a 100x80 picture with
            // offset (5, -10) has bottom 10, left 25 and top 80 - 10 - 40 = 30.
            const int left = static_cast<int>((frame.originalSize.width - frame.rect.size.width) / 2 + frame.offset.x);
            const int top = static_cast<int>(frame.originalSize.height - bottom - frame.rect.size.height);
            const int keptWidth = static_cast<int>(frame.rect.size.width);
            const int keptHeight = static_cast<int>(frame.rect.size.height);
            // Differences are counted and reported once per frame, so a badly placed frame does
            // not print a failure for thousands of pixels.
            size_t differing = 0;
            for (int v = 0; v < static_cast<int>(whole.originalSize.height); ++v) {
                for (int u = 0; u < static_cast<int>(whole.originalSize.width); ++u) {
                    const uint32_t expected = pixelAt(plainTexture, static_cast<int>(whole.rect.origin.x) + u,
                                                      static_cast<int>(whole.rect.origin.y) + v);
                    const bool inside = u >= left && u < left + keptWidth && v >= top && v < top + keptHeight;
                    if (!inside) {
                        // Outside the kept box the plain pixel must have alpha 0, the top byte of
                        // ARGB8888; its colour does not matter. Inside the box all 32 bits must
                        // match.
                        differing += expected >> 24 != 0 ? 1 : 0;
                    } else if (texelOf(packedTexture, frame, u - left, v - top) != expected) {
                        ++differing;
                    }
                }
            }
            EXPECT_EQ(differing, 0u) << name << (frame.rotated ? " (rotated)" : "");
        }
    }
    // Without these lower bounds the test would also pass on a pack where nothing was rotated,
    // trimmed or written as format 3.
    EXPECT_GT(rotated, 100u);
    EXPECT_GT(trimmed, 100u);
    EXPECT_GT(format3, 5u);

    const ReadSheet loading = readSheet(kPacked / plan.sheetFolder, "ui_loading");
    EXPECT_TRUE(loading.frames.at("gauge.png").frame.rotated) << "the loading gauge is drawn from a rotated frame";
}

TEST(PackedArtPack, SoundsAreMp3FramesAndThePlainOnesWaves) {
    const artpack::ArtPackPlan plan = artpack_test::projectPlan();
    ASSERT_FALSE(plan.sounds.empty());
    for (const artpack::Sound& sound : plan.sounds) {
        const std::string mp3 = artpack_test::readText(kPacked / sound.path);
        ASSERT_GT(mp3.size(), 4u) << sound.path;
        // An MPEG audio frame header: eleven set sync bits, then layer III.
        EXPECT_EQ(static_cast<uint8_t>(mp3[0]), 0xFF) << sound.path;
        // The mask keeps the last three sync bits and the two layer bits, and drops the version
        // and checksum bits. For example 0xFB & 0xE6 is 0xE2, layer III. A file that opened with a
        // tag instead of a frame would already fail on its first byte.
        EXPECT_EQ(static_cast<uint8_t>(mp3[1]) & 0xE6, 0xE2) << sound.path;
        EXPECT_EQ(artpack_test::readText(kPlain / sound.path).substr(0, 4), "RIFF") << sound.path;
    }
}

TEST(PackedArtPack, TheLayoutListNamesKnownWaysOnly) {
    struct Case {
        const char* list;
        bool ok;
        // Compared only for lists that should be accepted; in the refused cases these values are
        // placeholders.
        bool rotate, trim, mix;
    };
    const Case cases[] = {
        {"rotated,trimmed", true, true, true, false},       {"trimmed", true, false, true, false},
        {"mixed-formats,rotated", true, true, false, true}, {"rotated,", false, false, false, false},
        {"sideways", false, false, false, false},           {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so a flag set by one list cannot make the next one pass.
        artpack::PackOptions options;
        std::string error;
        EXPECT_EQ(artpack::parsePackLayout(c.list, options, error), c.ok) << c.list;
        if (c.ok) {
            EXPECT_EQ(options.rotate, c.rotate) << c.list;
            EXPECT_EQ(options.trim, c.trim) << c.list;
            EXPECT_EQ(options.mixFormats, c.mix) << c.list;
        } else {
            EXPECT_FALSE(error.empty()) << c.list;
        }
    }
}
