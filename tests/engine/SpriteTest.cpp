/*
 * Follows sprite sheets from plist text to draw commands. Small sheets and PNGs are written into a
 * SceneRig and loaded through SpriteFrameCache; the resulting sprites, bars and stencils are
 * checked by the quads and texture regions they draw after a step. Much of the arithmetic concerns
 * trimmed frames, placed inside their original box, and rotated ones, which lie turned in the
 * texture. Loading is all or nothing: a sheet with one bad frame or part registers no frames.
 * Caches and log sink are shared state, so sinks are removed after use and loops reset the frame
 * cache.
 */
#include "engine/core/Sprite.h"
#include "engine/core/Actions.h"
#include "engine/core/Animation.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Log.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/SpriteSheet.h"
#include "engine/core/TextureCache.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <string>

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;

namespace {

// Both arguments are the inside of a dict, so tests can join several frames or add metadata keys
// by plain concatenation.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// a.png is trimmed and rotated: 30 x 20 of an original 40 x 30, lying in the texture as 20 x 30
// from (2, 4) to (22, 34). b.png is whole and upright, the plain case beside it.
const std::string kFormat2Frames = "<key>a.png</key><dict><key>frame</key><string>{{2,4},{30,20}}</string>"
                                   "<key>offset</key><string>{1,-2}</string><key>rotated</key><true/>"
                                   "<key>sourceSize</key><string>{40,30}</string></dict>"
                                   "<key>b.png</key><dict><key>frame</key><string>{{40,0},{10,10}}</string>"
                                   "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                   "<key>sourceSize</key><string>{10,10}</string></dict>";

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.writePng("sheets/ui.png", 64, 64);
        // The texture name is given without a folder and is found beside the sheet, in sheets/.
        rig.writeFile("sheets/ui.plist",
                      plist(kFormat2Frames, "<key>format</key><integer>2</integer><key>textureFileName</key>"
                                            "<string>ui.png</string>"));
        rig.runScene();
    }
    SceneRig rig;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

} // namespace

TEST(SpriteSheet, ReadsTheCommonFormats) {
    struct Case {
        const char* label;
        std::string xml;
        engine::SheetFrame expected;
    };
    // The formats give the same facts under different keys. Format 0 spells out separate numbers,
    // and its original width of -6 is read as 6; format 1 has no rotated key here, which means
    // upright, and allows spaces inside the braces; format 3 has its own key names, and its
    // spriteSize and aliases do not affect the result.
    const Case cases[] = {
        {"format 0",
         plist("<key>f</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer><key>width</key>"
               "<real>3</real><key>height</key><integer>4</integer><key>offsetX</key><real>0.5</real>"
               "<key>offsetY</key><integer>-1</integer><key>originalWidth</key><integer>-6</integer>"
               "<key>originalHeight</key><integer>8</integer></dict>",
               "<key>format</key><integer>0</integer>"),
         {"f", {1, 2, 3, 4}, false, {0.5f, -1}, {6, 8}}},
        {"format 1",
         plist("<key>f</key><dict><key>frame</key><string>{{1, 2}, {3, 4}}</string><key>offset</key>"
               "<string>{0,0}</string><key>sourceSize</key><string>{5,6}</string></dict>",
               "<key>format</key><integer>1</integer>"),
         {"f", {1, 2, 3, 4}, false, {0, 0}, {5, 6}}},
        {"format 3",
         plist("<key>f</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string><key>spriteOffset</key>"
               "<string>{1,1}</string><key>textureRotated</key><true/><key>spriteSourceSize</key>"
               "<string>{7,8}</string><key>spriteSize</key><string>{3,4}</string><key>aliases</key><array/></dict>",
               "<key>format</key><integer>3</integer>"),
         {"f", {1, 2, 3, 4}, true, {1, 1}, {7, 8}}},
    };
    for (const Case& c : cases) {
        engine::SpriteSheet sheet;
        std::string error;
        ASSERT_TRUE(engine::parseSpriteSheet(c.xml, sheet, error)) << c.label << ": " << error;
        ASSERT_EQ(sheet.frames.size(), 1u) << c.label;
        const engine::SheetFrame& frame = sheet.frames[0];
        EXPECT_EQ(frame.name, c.expected.name) << c.label;
        EXPECT_EQ(frame.rect, c.expected.rect) << c.label;
        EXPECT_EQ(frame.rotated, c.expected.rotated) << c.label;
        EXPECT_EQ(frame.offset, c.expected.offset) << c.label;
        EXPECT_EQ(frame.originalSize, c.expected.originalSize) << c.label;
    }
}

TEST(SpriteSheet, RejectsMalformedSheetsWhole) {
    // What makes them fail, in order: no text, unclosed elements, a size with one number, a nan, a
    // negative width, an unknown format and two trimmed pictures outside their box. The one-number
    // size follows two good frames, so a partial result would be wrong too. In the last sheet the
    // picture is 10 high in a box of 12: margin 1, offset -3, so its lower edge is at -2.
    const std::string broken[] = {
        "",
        "<plist><dict>",
        plist(kFormat2Frames + "<key>c.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>",
              "<key>format</key><integer>2</integer>"),
        plist("<key>c.png</key><dict><key>frame</key><string>{{1,2},{3,nan}}</string><key>offset</key>"
              "<string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>",
              "<key>format</key><integer>2</integer>"),
        plist("<key>c.png</key><dict><key>frame</key><string>{{0,0},{-3,4}}</string><key>offset</key>"
              "<string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>",
              "<key>format</key><integer>2</integer>"),
        plist(kFormat2Frames, "<key>format</key><integer>9</integer>"),
        // Trimmed to 10 x 10 of 12 x 12, then offset 5 to the right: it would stick out by 4.
        plist("<key>c.png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string><key>offset</key>"
              "<string>{5,0}</string><key>sourceSize</key><string>{12,12}</string></dict>",
              "<key>format</key><integer>2</integer>"),
        plist("<key>c.png</key><dict><key>textureRect</key><string>{{0,0},{10,10}}</string><key>spriteOffset</key>"
              "<string>{0,-3}</string><key>spriteSourceSize</key><string>{10,12}</string></dict>",
              "<key>format</key><integer>3</integer>"),
    };
    for (const std::string& xml : broken) {
        engine::SpriteSheet sheet;
        std::string error;
        EXPECT_FALSE(engine::parseSpriteSheet(xml, sheet, error)) << xml;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SpriteTest, SheetFramesGiveSpritesTheirUntrimmedSizeAndTrimmedQuad) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    EXPECT_EQ(cache.getFrameCount(), 2u);
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    rig.scene()->addChild(sprite);
    // The size is that of the untrimmed original, so layout does not depend on how much clear
    // margin was cut off.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    rig.step();
    ASSERT_TRUE(rig.isDrawn(sprite));
    const engine::DrawCommand& command = rig.director().getDrawList().commands().front();
    EXPECT_EQ(command.textureRect, Rect(2, 4, 30, 20));
    EXPECT_TRUE(command.textureRotated);
    // Half the trimmed margin plus the offset: x = (40 - 30) / 2 + 1 = 6, y = (30 - 20) / 2 - 2 =
    // 3. The quad keeps the upright size although the region is turned.
    EXPECT_EQ(command.quad, Rect(6, 3, 30, 20));

    sprite->setSpriteFrame("b.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_NO_MISSING_ASSETS(rig);
}

TEST_F(SpriteTest, AMissingFrameGivesAnEmptySpriteAndIsListedAndLoggedOnce) {
    int logged = 0;
    // Counts only lines that name the frame, so other messages do not disturb it. The sink refers
    // to a local and is taken out before the checks.
    engine::Log::setSink([&](engine::Log::Level, const std::string&, const std::string& line) {
        logged += line.find("nowhere.png") != std::string::npos ? 1 : 0;
    });
    Sprite* sprite = Sprite::createWithSpriteFrameName("nowhere.png");
    Sprite::createWithSpriteFrameName("nowhere.png");
    engine::Log::setSink(nullptr);
    EXPECT_EQ(logged, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    // A plain lookup is a question, not a use: it returns null without adding to the missing list
    // below.
    EXPECT_EQ(cache.getSpriteFrameByName("also-nowhere.png"), nullptr);
    EXPECT_EQ(rig.missingAssets(), (std::vector<std::string>{"frame nowhere.png"}));
}

TEST_F(SpriteTest, SettingAMissingFrameKeepsTheCurrentOne) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    sprite->setSpriteFrame("nowhere.png");
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(rig.missingAssets(), (std::vector<std::string>{"frame nowhere.png"}));
}

TEST_F(SpriteTest, RemovingASheetRemovesOnlyItsFrames) {
    rig.writeFile("sheets/lang.plist",
                  plist("<key>title.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key>"
                        "<string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict>",
                        "<key>format</key><integer>2</integer>"));
    // This sheet names no texture, so the PNG with the sheet's own name is taken.
    rig.writePng("sheets/lang.png", 8, 8);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/lang.plist"));
    EXPECT_EQ(cache.getFrameCount(), 3u);
    cache.removeSpriteFramesFromFile("sheets/lang.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("title.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_FALSE(cache.isSheetLoaded("sheets/lang.plist"));
}

TEST_F(SpriteTest, ASheetWithoutItsTextureRegistersNothing) {
    // The frames are well formed; only the texture is missing, since no name is given and no
    // orphan.png exists.
    rig.writeFile("sheets/orphan.plist", plist(kFormat2Frames, "<key>format</key><integer>2</integer>"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/orphan.plist"));
    EXPECT_EQ(cache.getFrameCount(), 0u);
}

// A frame of side x side pixels at the corner, untrimmed. In a texture smaller than side it
// reaches past the edge, which one of the refused cases uses.
std::string squareFrame(const std::string& name, int side) {
    const std::string size = std::to_string(side);
    return "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{" + size + "," + size +
           "}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{" + size + "," + size +
           "}</string></dict>";
}

// A sheet too big for one texture lies in parts: they come and go with it, each frame on its own
// part's texture, and one bad part leaves the whole sheet out.
TEST_F(SpriteTest, ASheetInPartsLoadsAndGoesWhole) {
    // The two textures differ in size: the 16 x 16 tail would not fit the 8 x 8 texture of the
    // main sheet, so it loads only if it is checked against its own part's.
    rig.writePng("sheets/big.png", 8, 8);
    rig.writePng("sheets/big.part2.png", 16, 16);
    const std::string format = "<key>format</key><integer>2</integer>";
    rig.writeFile(
        "sheets/big.plist",
        plist(squareFrame("title.png", 8), format + "<key>parts</key><array><string>big.part2.plist</string></array>"));
    rig.writeFile("sheets/big.part2.plist", plist(squareFrame("tail.png", 16), format));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/big.plist"));
    engine::SpriteFrame* title = cache.getSpriteFrameByName("title.png");
    engine::SpriteFrame* tail = cache.getSpriteFrameByName("tail.png");
    ASSERT_TRUE(title != nullptr && tail != nullptr);
    EXPECT_EQ(tail->getTexture()->getContentSize(), Size(16, 16)) << "checked against and drawn from its own texture";
    EXPECT_NE(title->getTexture(), tail->getTexture());
    EXPECT_EQ(cache.getSheetTextures("sheets/big.plist"),
              (std::vector<std::string>{"sheets/big.png", "sheets/big.part2.png"}));
    // Naming the main sheet is enough to remove the part's frame as well.
    cache.removeSpriteFramesFromFile("sheets/big.plist");
    EXPECT_EQ(cache.getFrameCount(), 0u);
    EXPECT_TRUE(cache.getSheetTextures("sheets/big.plist").empty());

    // Each row spoils one thing and leaves title.png in order, so a count of 0 shows that the good
    // frame was held back too. The second row also points back to big.plist, which would go round
    // in a circle if parts of parts were followed.
    const struct {
        const char* why;
        std::string parts;
        int partFrameSide;
        std::string partMetadata;
    } refused[] = {
        {"a missing part", "<array><string>gone.plist</string></array>", 16, ""},
        {"a part with parts", "<array><string>big.part2.plist</string></array>", 16,
         "<key>parts</key><array><string>big.plist</string></array>"},
        {"a frame past its part's texture", "<array><string>big.part2.plist</string></array>", 17, ""},
        {"parts that are no list", "<string>big.part2.plist</string>", 16, ""},
    };
    for (const auto& c : refused) {
        // Starts the case without frames or sheets from the one before; the PNGs written above
        // stay in place.
        cache.reset();
        std::string logged;
        engine::Log::setSink([&](engine::Log::Level, const std::string&, const std::string& line) { logged += line; });
        rig.writeFile("sheets/big.plist", plist(squareFrame("title.png", 8), format + "<key>parts</key>" + c.parts));
        rig.writeFile("sheets/big.part2.plist",
                      plist(squareFrame("tail.png", c.partFrameSide), format + c.partMetadata));
        EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/big.plist")) << c.why;
        engine::Log::setSink(nullptr);
        EXPECT_EQ(cache.getFrameCount(), 0u) << c.why;
        EXPECT_FALSE(cache.isSheetLoaded("sheets/big.plist")) << c.why;
        // The message names the main sheet, the one the caller asked for, even when the fault lies
        // in a part.
        EXPECT_NE(logged.find("sheets/big.plist"), std::string::npos) << c.why << ": " << logged;
    }
}

// A rotated region lies across: its width in the texture is the picture's height.
TEST_F(SpriteTest, AFrameBeyondTheTexturesEdgeRejectsItsSheetWholeAndIsLogged) {
    struct Case {
        const char* frame;
        bool rotated;
        bool accepted;
    };
    // The texture is 64 x 64. Turned, the 64 x 20 frame is 20 wide: from x = 44 it ends at 64 and
    // fits, from 45 it ends at 65. The 20 x 10 frame at y = 50 ends at 60 upright but at 70
    // turned. Upright, 44 + 20 = 64 fits and 45 + 20 = 65 does not.
    const Case cases[] = {
        {"{{44,0},{64,20}}", true, true},  {"{{45,0},{64,20}}", true, false}, {"{{0,50},{20,10}}", false, true},
        {"{{0,50},{20,10}}", true, false}, {"{{0,44},{64,20}}", false, true}, {"{{0,45},{64,20}}", false, false},
    };
    for (const Case& c : cases) {
        cache.reset();
        std::string logged;
        engine::Log::setSink([&](engine::Log::Level, const std::string&, const std::string& line) { logged += line; });
        rig.writeFile("sheets/edge.plist",
                      plist(kFormat2Frames + "<key>edge.png</key><dict><key>frame</key><string>" + c.frame +
                                "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
                                (c.rotated ? "<true/>" : "<false/>") +
                                "<key>sourceSize</key><string>{64,20}</string></dict>",
                            "<key>format</key><integer>2</integer><key>textureFileName</key><string>ui.png</string>"));
        EXPECT_EQ(cache.addSpriteFramesWithFile("sheets/edge.plist"), c.accepted) << c.frame << c.rotated;
        engine::Log::setSink(nullptr);
        // Three are the two good frames and edge.png; a refusal takes the good ones with it.
        EXPECT_EQ(cache.getFrameCount(), c.accepted ? 3u : 0u) << c.frame << c.rotated;
        EXPECT_EQ(cache.isSheetLoaded("sheets/edge.plist"), c.accepted);
        EXPECT_EQ(logged.find("edge.png") != std::string::npos, !c.accepted) << logged;
    }
}

// The bar cuts the upright picture; the cut must come from where the turned picture lies.
TEST_F(SpriteTest, AProgressBarCutsARotatedTrimmedFrameWhereThePictureLies) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    auto* bar = engine::ProgressBar::create(Sprite::createWithSpriteFrameName("a.png"));
    // Fixes the lower left corner: the visible part grows from there to the right or upwards.
    bar->setMidpoint({0, 0});
    rig.scene()->addChild(bar);
    struct Case {
        engine::Vec2 rate;
        float percentage;
        Rect quad;
        Rect textureRect;
    };
    // a.png: 30 x 20 of 40 x 30 at (6, 3); stored turned at (2, 4), 20 wide and 30 high.
    const Case cases[] = {
        {{1, 0}, 37, {6, 3, 8.8f, 20}, {2, 4, 8.8f, 20}},
        {{1, 0}, 100, {6, 3, 30, 20}, {2, 4, 30, 20}},
        // The lower 12 rows of the picture are the region's 12 left columns.
        {{0, 1}, 50, {6, 3, 30, 12}, {2, 4, 30, 12}},
    };
    // The percentage applies to the original box, not to the trimmed picture. At 37 the visible
    // width is 40 * 0.37 = 14.8, less the clear margin of 6: 8.8 are drawn. At 50 the visible
    // height is 15 of 30, less 3: 12 rows. textureRect keeps the upright width and height, so for
    // those 12 rows the turned region is 12 wide and 30 high.
    for (const Case& c : cases) {
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        rig.step();
        const engine::DrawCommand& command = rig.director().getDrawList().commands().back();
        EXPECT_TRUE(command.textureRotated);
        EXPECT_NEAR(command.quad.origin.x, c.quad.origin.x, 1e-4) << c.percentage;
        EXPECT_NEAR(command.quad.size.width, c.quad.size.width, 1e-4) << c.percentage;
        EXPECT_NEAR(command.quad.size.height, c.quad.size.height, 1e-4) << c.percentage;
        EXPECT_NEAR(command.textureRect.origin.x, c.textureRect.origin.x, 1e-4) << c.percentage;
        EXPECT_NEAR(command.textureRect.origin.y, c.textureRect.origin.y, 1e-4) << c.percentage;
        EXPECT_NEAR(command.textureRect.size.width, c.textureRect.size.width, 1e-4) << c.percentage;
    }
    // Now the upper right corner is fixed, so the lower half is cut away.
    bar->setMidpoint({1, 1});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(50);
    rig.step();
    const engine::DrawCommand& top = rig.director().getDrawList().commands().back();
    // Visible y 15..30, of which the picture holds 15..23: its top 8 rows, the region's right columns.
    EXPECT_NEAR(top.quad.origin.y, 15, 1e-4);
    EXPECT_NEAR(top.quad.size.height, 8, 1e-4);
    // The region spans x 2 to 22; its last 8 columns begin at 14.
    EXPECT_NEAR(top.textureRect.origin.x, 2 + 20 - 8, 1e-4);
    EXPECT_NEAR(top.textureRect.origin.y, 4, 1e-4);
}

// Without an alpha threshold a stencil masks every pixel its picture covers, the clear ones too: a
// trimmed frame must mask the margins it no longer holds.
TEST_F(SpriteTest, ATrimmedStencilMasksItsWholeOriginalBox) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    auto* clipping = engine::ClippingNode::create(Sprite::createWithSpriteFrameName("a.png"));
    rig.scene()->addChild(clipping);
    rig.step();
    // Pointers to the drawn commands, so they are read before the next step draws anew.
    std::vector<const engine::DrawCommand*> mask;
    for (const engine::DrawCommand& command : rig.director().getDrawList().commands()) {
        if (command.stencilMask) {
            mask.push_back(&command);
        }
    }
    ASSERT_EQ(mask.size(), 2u);
    EXPECT_EQ(mask[0]->texture, nullptr);
    EXPECT_EQ(mask[0]->quad, Rect(0, 0, 40, 30));
    EXPECT_EQ(mask[0]->color.a, 0) << "clear, so an alpha threshold never passes it";
    EXPECT_EQ(mask[1]->quad, Rect(6, 3, 30, 20));

    // b.png fills its box of 10 x 10, so no extra quad is needed for margins.
    clipping->setStencil(Sprite::createWithSpriteFrameName("b.png"));
    rig.step();
    size_t untrimmed = 0;
    for (const engine::DrawCommand& command : rig.director().getDrawList().commands()) {
        untrimmed += command.stencilMask ? 1 : 0;
    }
    EXPECT_EQ(untrimmed, 1u) << "a whole frame masks by itself";
}

TEST_F(SpriteTest, TexturesAreSharedByPathAndUnusedOnesPurged) {
    rig.writePng("artworks/splash.png", 640, 1136);
    auto& textures = engine::TextureCache::getInstance();
    // Asked for by its bare name, the file is found in artworks/; both sprites must get the same
    // texture object.
    Sprite* first = Sprite::create("splash.png");
    Sprite* second = Sprite::create("splash.png");
    EXPECT_EQ(first->getContentSize(), Size(640, 1136));
    EXPECT_EQ(first->getTexture(), second->getTexture());
    rig.scene()->addChild(first);
    rig.step();
    // The sprite in the scene still uses the texture, so this purge must leave it.
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.getTextureCount(), 1u);
    first->removeFromParent();
    rig.step();
    EXPECT_EQ(textures.getUsedTextureCount(), 0u) << "the cache alone holds it now";
    // Having no users does not free a texture by itself; it goes with the explicit purge.
    EXPECT_EQ(textures.getTextureCount(), 1u);
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.getTextureCount(), 0u);

    EXPECT_EQ(Sprite::create("absent.png")->getContentSize(), Size(0, 0));
    EXPECT_EQ(rig.missingAssets(), (std::vector<std::string>{"file absent.png"}));
}

TEST_F(SpriteTest, FrameAnimationShowsFrameIAtIDelaysAndKeepsTheLast) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/ui.plist"));
    Sprite* sprite = Sprite::create();
    rig.scene()->addChild(sprite);
    sprite->runAction(engine::animate(engine::Animation::fromFrameNames({"a.png", "b.png"}, 0.3)));
    rig.step();
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "a.png");
    // Stops one step short of the change. With steps of 1/60 second, 0.3 is 18 of them: one is
    // done, 16 follow here, and the next makes 18.
    rig.advance(0.3 - 2.0 / 60);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "a.png");
    rig.step();
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "b.png");
    // Long enough for the second delay as well: the action has ended, and the last frame stays.
    rig.advance(1);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "b.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteTest, DecodedBytesMakeATextureAndGarbageMakesNone) {
    // Just the head of a PNG: 8 bytes of signature, then the IHDR chunk's length 13 and name,
    // width 0x30 = 48 and height 0x20 = 32. No pixels follow, so the size has to come from the
    // header. The length 16 is passed because a plain literal would end at its first zero byte.
    const std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x20", 16);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(std::vector<uint8_t>(png.begin(), png.end())));
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 32);
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(image, "promotion");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Sprite::createWithTexture(texture)->getContentSize(), Size(48, 32));

    engine::Image garbage;
    EXPECT_FALSE(garbage.initWithImageData({1, 2, 3}));
    // An image that failed to load can still be handed over: the answer is null, and no texture is
    // made.
    EXPECT_EQ(engine::TextureCache::getInstance().addImage(garbage, "bad"), nullptr);
}
