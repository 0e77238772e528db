/*
 * Checks how the SDL texture loader answers for pictures on disk and in memory. A picture that
 * fits loads with its size in pixels, while one longer than a texture can be, a text file and an
 * absent file all come back as nothing. The pictures are written to the host's temporary directory
 * first, then handed to the loader as a path and as the bytes read back.
 */
#include "DisplayHost.h"

#include "engine/desktop/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A real PNG of the given size, one transparent colour, written by SDL_image.
std::string writePng(const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // An ASSERT_ macro returns without a value, which a function returning a string cannot do.
    EXPECT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

// A path that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The size comes from the header before anything is decoded; a picture no texture can hold is a
// missing one, from a file and from bytes alike.
TEST(SdlTextureLoaderTest, APictureLargerThanATextureIsMissingWithoutBeingDecoded) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    engine::SdlTextureLoader loader(display.host().canvas().renderer());
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(display.host().canvas().renderer(), &info), 0);

    const std::string fine = writePng(display.tempDir() + "fine.png", 30, 20);
    const auto loaded = loader.loadFile(fine);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->pixelsWide, 30);
    EXPECT_EQ(loaded->pixelsHigh, 20);
    engine::Image image;
    EXPECT_TRUE(loader.decode(bytesOf(fine), image));
    EXPECT_EQ(image.width, 30);

    struct Case {
        int width, height;
    };
    std::vector<Case> oversized{{40000, 1}, {1, 40000}};
    // A renderer may report 0 when it states no limit; 0 + 1 would make a 1x1 picture, which
    // loads.
    if (info.max_texture_width > 0) {
        oversized.push_back({info.max_texture_width + 1, 1});
    }
    for (const Case& c : oversized) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string path = writePng(display.tempDir() + name + ".png", c.width, c.height);
        EXPECT_FALSE(loader.loadFile(path).has_value()) << name;
        engine::Image refused;
        EXPECT_FALSE(loader.decode(bytesOf(path), refused)) << name;
    }

    std::ofstream(display.tempDir() + "text.png") << "not a picture at all, only some words";
    EXPECT_FALSE(loader.loadFile(display.tempDir() + "text.png").has_value());
    EXPECT_FALSE(loader.loadFile(display.tempDir() + "absent.png").has_value());
}
