/*
 * Follows a picture from registration, which takes its size but leaves the decode pending, to the
 * frame that shows it. One route hands a hand-built quad straight to the renderer through the
 * fixture, so one texture can be drawn without a scene; the other lets the Director run scenes and
 * fades over the same DisplayHost. Both end by reading back the centre pixel, and an error log
 * collected by the fixture shows whether decoding complained. The pending state has to be checked
 * before the draw, since drawing is what changes it.
 */
#include "DisplayHost.h"

#include "engine/core/Director.h"
#include "engine/core/DrawList.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 32;

// Hands the path back so that a call can stand directly inside addImage or Sprite::create. The
// fill is opaque blue, so a drawn picture shows as b = 255 and r = 0. The checks are EXPECT
// because GoogleTest's ASSERT macros need a function returning void.
std::string writeBluePng(const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

class DecodeOnFirstDrawTest : public ::testing::Test {
protected:
    // The sink captures this, so the fixture must not move while it is installed. Only lines of
    // level Error are kept; an errors_ of size 1 therefore means one error, whatever else was
    // logged.
    DecodeOnFirstDrawTest() : display_({kSide, kSide}), view_("test", {kSide, kSide}) {
        engine::Log::setSink([this](engine::Log::Level level, const std::string&, const std::string& line) {
            if (level == engine::Log::Level::Error) {
                errors_.push_back(line);
            }
        });
    }
    // The sink goes first, in the destructor's body: errors_ is declared last and so destroyed
    // first, and a line logged while display_ is torn down would otherwise be pushed into a dead
    // vector.
    ~DecodeOnFirstDrawTest() override { engine::Log::setSink(nullptr); }

    // The whole texture over the whole frame; the centre pixel.
    DisplayHost::Rgba drawCentre(const engine::Texture2D* texture) {
        engine::DrawList list;
        engine::DrawCommand& command = list.add(engine::DrawKind::Quad);
        command.texture = texture;
        command.textureRect = {0, 0, static_cast<float>(texture->getPixelsWide()),
                               static_cast<float>(texture->getPixelsHigh())};
        // The quad is the full 32 x 32 frame, so an 8 x 8 picture is stretched four times and the
        // pixel read at (16, 16) lies well inside it, away from any edge.
        command.quad = {0, 0, kSide, kSide};
        command.color = {255, 255, 255, 255};
        display_.host().renderer().render(list, view_);
        return display_.pixel(display_.pixels(), kSide / 2, kSide / 2);
    }

    DisplayHost display_;
    engine::GLView view_;
    std::vector<std::string> errors_;
};

// The width a PNG's header gives (big-endian, after the signature and the IHDR chunk's length and type).
int pngWidth(const std::string& file) {
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance().getDataFromFile(file);
    // Eight signature bytes, four of length, four of type, then width and height of four bytes
    // each make 24. A shorter file gives -1, which no real width equals. Bytes 0 0 4 0 at offset
    // 16 give 4 << 8 = 1024.
    if (bytes.size() < 24) {
        return -1;
    }
    return (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
}

} // namespace

// A registered sheet costs its header only; the pixels arrive with the first frame that shows them.
TEST_F(DecodeOnFirstDrawTest, ASheetsTextureIsDecodedWhenFirstDrawnNotWhenRegistered) {
    ASSERT_TRUE(display_.ok());
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("artworks/Game/plist/ui_top.plist"));
    ASSERT_GT(frames.getFrameCount(), 0u);
    auto& textures = engine::TextureCache::getInstance();
    // Registering the plist has already put its picture into the cache under the .png path, so a
    // lookup is enough here and nothing is loaded by the test itself.
    const engine::Texture2D* sheet = textures.getTextureForKey("artworks/Game/plist/ui_top.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isDecodePending());
    EXPECT_EQ(sheet->getPixelsWide(), pngWidth("artworks/Game/plist/ui_top.png")) << "the size from the header";

    const std::string file = writeBluePng(display_.tempDir() + "blue.png", 8, 8);
    engine::Texture2D* blue = textures.addImage(file);
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->isDecodePending());
    const DisplayHost::Rgba centre = drawCentre(blue);
    EXPECT_FALSE(blue->isDecodePending());
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_TRUE(sheet->isDecodePending()) << "drawing one texture decodes no other";
    EXPECT_TRUE(textures.getMissingFiles().empty());
    EXPECT_TRUE(errors_.empty());
}

// A good header over a broken body passes registration; the first draw finds it out, says so once,
// lists it with the missing files and draws nothing, and later frames do not read it again.
TEST_F(DecodeOnFirstDrawTest, AFileThatDoesNotDecodeIsReportedOnceAndDrawsNothing) {
    ASSERT_TRUE(display_.ok());
    const std::string good = writeBluePng(display_.tempDir() + "good.png", 8, 8);
    std::ifstream in(good, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string broken = display_.tempDir() + "broken.png";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // addImage reads them. Forty bytes hold the signature (8) and the whole IHDR chunk (25) plus 7
    // bytes of what follows: enough for a width of 8, too little for any pixels.
    std::ofstream(broken, std::ios::binary).write(bytes.data(), 40);

    auto& textures = engine::TextureCache::getInstance();
    engine::Texture2D* texture = textures.addImage(broken);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    // Three draws, because one could not tell a failure that is remembered from one that is
    // retried: a retry in each frame would leave three errors instead of one.
    for (int frame = 0; frame < 3; ++frame) {
        const DisplayHost::Rgba centre = drawCentre(texture);
        EXPECT_EQ(centre.b, 0) << "frame " << frame;
    }
    EXPECT_EQ(textures.getMissingFiles().count(broken), 1u);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("broken.png"), std::string::npos) << errors_[0];
}

// While the old scene fades out, the incoming one's pictures decode on worker threads; its first
// frame shows them as if they had been decoded there.
TEST_F(DecodeOnFirstDrawTest, TheIncomingSceneOfAFadeDecodesAheadAndShowsItsPicture) {
    ASSERT_TRUE(display_.ok());
    engine::Director& director = engine::Director::getInstance();
    // The Director needs a view of its own; the fixture's view_ serves drawCentre only. One step
    // with an empty scene then makes that scene the running one, so the replacement has something
    // to fade from.
    director.setOpenGLView(std::make_unique<engine::GLView>("test", engine::Size{kSide, kSide}));
    director.runWithScene(engine::Scene::create());
    director.step();

    engine::Scene* incoming = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::create(writeBluePng(display_.tempDir() + "blue.png", 8, 8));
    ASSERT_NE(sprite, nullptr);
    // 32 / 8 = 4, so the sprite fills the frame and the centre pixel belongs to it.
    sprite->setScale(kSide / 8.0f);
    sprite->setPosition({kSide / 2.0f, kSide / 2.0f});
    incoming->addChild(sprite);
    const engine::Texture2D* texture = sprite->getTexture();
    director.replaceScene(incoming, 0.3f);
    director.step();
    EXPECT_TRUE(texture->isDecodePending()) << "the old scene still shows";
    EXPECT_TRUE(texture->isDecodingAhead());

    // Longer than the 0.3 s fade, so the incoming scene is the one on screen when the pixel is
    // read.
    director.advance(0.4);
    EXPECT_FALSE(texture->isDecodePending());
    const DisplayHost::Rgba centre = display_.pixel(display_.pixels(), kSide / 2, kSide / 2);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_TRUE(errors_.empty());
}

// A picture that neither the running scene nor the one before it draws gives its pixels up and comes
// back from its file when a later scene shows it; one kept resident keeps them.
TEST_F(DecodeOnFirstDrawTest, APictureTheLastTwoScenesDoNotDrawIsReleasedAndDrawsAgainWhenShown) {
    ASSERT_TRUE(display_.ok());
    engine::Director& director = engine::Director::getInstance();
    director.setOpenGLView(std::make_unique<engine::GLView>("test", engine::Size{kSide, kSide}));
    const std::string blueFile = writeBluePng(display_.tempDir() + "blue.png", 8, 8);
    const std::string keptFile = writeBluePng(display_.tempDir() + "kept.png", 8, 8);
    const std::string sharedFile = writeBluePng(display_.tempDir() + "shared.png", 8, 8);
    // Asked for before any sprite loads the file, so the picture is resident from its first use.
    engine::TextureCache::getInstance().keepResident(keptFile);
    // Each call builds a new scene, but sprites of the same file share the cached texture, which
    // is why the pointers fetched below speak for all the scenes.
    auto sceneOf = [](std::initializer_list<const std::string*> files) {
        engine::Scene* scene = engine::Scene::create();
        for (const std::string* file : files) {
            engine::Sprite* sprite = engine::Sprite::create(*file);
            EXPECT_NE(sprite, nullptr) << *file;
            sprite->setScale(kSide / 8.0f);
            sprite->setPosition({kSide / 2.0f, kSide / 2.0f});
            scene->addChild(sprite);
        }
        return scene;
    };
    // Blue and kept are drawn by this scene and not by the next two, shared by all three. Blue and
    // kept thus differ only in keepResident, and shared shows that a picture in use is not
    // released.
    director.runWithScene(sceneOf({&sharedFile, &keptFile, &blueFile}));
    director.step();
    auto& textures = engine::TextureCache::getInstance();
    const engine::Texture2D* blue = textures.getTextureForKey(blueFile);
    const engine::Texture2D* kept = textures.getTextureForKey(keptFile);
    const engine::Texture2D* shared = textures.getTextureForKey(sharedFile);
    ASSERT_TRUE(blue != nullptr && kept != nullptr && shared != nullptr);
    ASSERT_TRUE(blue->hasPixels() && kept->hasPixels() && shared->hasPixels());

    // The loading scene between two games: what the game drew waits one scene change.
    director.replaceScene(sceneOf({&sharedFile}), 0.2f);
    director.advance(0.3);
    EXPECT_TRUE(blue->hasPixels()) << "the scene just gone drew it";

    // The third scene. The last two are now the pair that draws shared alone, so blue's turn to be
    // released has come.
    director.replaceScene(sceneOf({&sharedFile}));
    director.step();
    EXPECT_FALSE(blue->hasPixels()) << "neither of the last two scenes draws it";
    // Release empties the texture but leaves the object in place: the same pointer reports a
    // pending decode again, and the next scene that draws it fills it anew.
    EXPECT_TRUE(blue->isDecodePending());
    EXPECT_TRUE(kept->hasPixels()) << "kept resident";
    EXPECT_TRUE(shared->hasPixels()) << "the running scene draws it";

    director.replaceScene(sceneOf({&blueFile}));
    director.step();
    EXPECT_TRUE(blue->hasPixels());
    const DisplayHost::Rgba centre = display_.pixel(display_.pixels(), kSide / 2, kSide / 2);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_TRUE(errors_.empty());
}
