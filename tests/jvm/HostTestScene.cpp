/*
 * Builds a scene with known pictures and checks a frame read back from the GPU against a software
 * rendering of the same draw list. hostTestScene makes the sprites, the label and the listeners,
 * which write to the one global journal; nothing here empties it between uses. After the director
 * has drawn, expectHostTestSceneDrawn takes the viewport from its view, splits the frame into bars
 * and picture, and compares the picture. The label's place and colour are repeated as numbers in
 * that check, so the two must change together.
 */
#include "HostTestScene.h"

#include "SoftwareReference.h"

#include "engine/core/ClippingNode.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/gles/PngCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

HostTestJournal hostTestJournal;

// Coordinates are rounded to whole units, halves away from zero, so that small float errors from
// scaling do not break a comparison of text: id 0 at (199.6, 624.4) is noted as "began 0 200,624".
void HostTestJournal::note(const char* what, int id, engine::Vec2 at) {
    events.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(std::lround(at.x)) + "," +
                     std::to_string(std::lround(at.y)));
}

engine::Scene* hostTestScene() {
    auto* scene = engine::Scene::create();
    // The sheet must be loaded before the sprites below ask for its frames by name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Game/plist/ui_main.plist");
    auto* back = engine::Sprite::create("Game/game/box/box_side_02_back.png");
    back->setPosition(320, 512);
    scene->addChild(back);
    auto* turned = engine::Sprite::createWithSpriteFrameName("btn_close.png");
    turned->setPosition(160, 800);
    turned->setRotation(30);
    turned->setColor({255, 160, 160});
    // 180 of 255 leaves the sprite about 71 percent opaque, so the comparison covers blending
    // along with rotation and tint.
    turned->setOpacity(180);
    scene->addChild(turned);
    auto* clip = engine::ClippingNode::create(engine::Sprite::createWithSpriteFrameName("btn_top_off.png"));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(480, 300);
    auto* clipped = engine::Sprite::createWithSpriteFrameName("arrow_shop.png");
    clipped->setScale(3);
    clip->addChild(clipped);
    scene->addChild(clip);
    auto* label = engine::Label::createWithTTF("Score 2048", "fonts/HelveticaNeue.ttf", 56);
    label->setPosition(320, 120);
    label->setColor({255, 255, 0});
    scene->addChild(label);

    auto touches = std::make_unique<engine::TouchListener>();
    touches->onTouchBegan = [](const engine::Touch& t) {
        hostTestJournal.note("began", t.id, t.location);
        return true;
    };
    touches->onTouchMoved = [](const engine::Touch& t) {
        hostTestJournal.note("moved", t.id, t.location);
    };
    touches->onTouchEnded = [](const engine::Touch& t) {
        hostTestJournal.note("ended", t.id, t.location);
    };
    touches->onTouchCancelled = [](const engine::Touch& t) {
        hostTestJournal.note("cancelled", t.id, t.location);
    };
    // The dispatcher takes ownership of the listener, which is registered against the scene. The
    // lambdas capture nothing and touch only the global journal, so they may outlive this
    // function.
    engine::Director::getInstance().getEventDispatcher().addTouchListener(std::move(touches), scene);
    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyPressed = [](engine::KeyCode code) {
        hostTestJournal.events.push_back("key " + std::to_string(static_cast<int>(code)));
    };
    engine::Director::getInstance().getEventDispatcher().addKeyboardListener(std::move(keys), scene);
    return scene;
}

namespace {

const uint8_t* pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    // Four bytes a pixel, rows without padding: in a picture 320 wide, (3, 2) starts at byte (2 *
    // 320 + 3) * 4 = 2572. There is no bounds check, so the caller keeps x and y inside, and the
    // pointer lasts only until the vector reallocates.
    return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

} // namespace

void expectHostTestSceneDrawn(const std::vector<uint8_t>& pixels, int surfaceWidth, int surfaceHeight,
                              const char* when) {
    // Checked first, because the loops below index by the surface's size. A failed ASSERT leaves
    // only this function; the calling test goes on.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(surfaceWidth) * static_cast<size_t>(surfaceHeight) * 4) << when;
    engine::Director& director = engine::Director::getInstance();
    const engine::GLView* view = director.getOpenGLView();
    ASSERT_NE(view, nullptr) << when;
    ASSERT_EQ(view->getFrameSize().width, static_cast<float>(surfaceWidth)) << when;
    ASSERT_EQ(view->getFrameSize().height, static_cast<float>(surfaceHeight)) << when;
    const int left = static_cast<int>(std::lround(view->getViewportOrigin().x));
    const int top = static_cast<int>(std::lround(view->getViewportOrigin().y));
    const int width = static_cast<int>(std::lround(view->getViewportSize().width));
    const int height = static_cast<int>(std::lround(view->getViewportSize().height));

    // The bars (if any) stay black.
    size_t litOutside = 0;
    std::vector<uint8_t> inside;
    inside.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < surfaceHeight; ++y) {
        for (int x = 0; x < surfaceWidth; ++x) {
            const uint8_t* p = pixelAt(pixels, surfaceWidth, x, y);
            // Rows and columns are visited in order, so the pixels kept form a packed picture of
            // the viewport's own width. With a viewport of 320x512 at (0, 64) on a 320x640
            // surface, rows 64 to 575 are kept and the other 128 are bars.
            if (x >= left && x < left + width && y >= top && y < top + height) {
                inside.insert(inside.end(), p, p + 4);
            } else {
                // A channel may reach 8 and still pass as black; alpha is not looked at.
                litOutside += p[0] > 8 || p[1] > 8 || p[2] > 8 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(litOutside, 0u) << when << ": the bars around the picture are black";

    // The picture itself: the same draw list at the viewport's size, undistorted.
    std::string why;
    auto reference = SoftwareReference::create(width, height, why);
    ASSERT_NE(reference, nullptr) << why;
    // This view is as large as the viewport alone, with the same design size and policy, so the
    // reference has no bars and lines up with the cut-out picture pixel for pixel.
    engine::GLView picture("", {static_cast<float>(width), static_cast<float>(height)});
    picture.setDesignResolutionSize(view->getDesignResolutionSize().width, view->getDesignResolutionSize().height,
                                    view->getResolutionPolicy());
    const auto software = reference->render(director.getDrawList(), picture);
    // When set, the variable names the folder that receives both pictures. They are written before
    // the comparison, so they are there when it fails.
    if (const char* keep = std::getenv("KOBARU_KEEP_FRAMES")) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        engine::PngCodec::write(std::string(keep) + "/gles-" + size + ".png", width, height, inside);
        engine::PngCodec::write(std::string(keep) + "/software-" + size + ".png", width, height, software);
    }
    // Filtering differs a little between the two renderers, more the smaller the sprites are drawn
    // (about 450 pixels of 164 000 at half a pixel per unit, 950 of 64 000 at 0.31); a picture
    // stretched or shifted by a few pixels differs in far more.
    const float area = (view->getScaleX() / 0.5f) * (view->getScaleX() / 0.5f);
    const PictureDifference difference = compareRgb(inside, software, width, 24);
    // Size over 4 is the number of pixels, and a fiftieth of them may differ: for 320x512, that is
    // fewer than 3276 of 163840.
    EXPECT_LT(difference.pixelsOff, inside.size() / 4 / 50)
        << when << ": first at (" << difference.firstX << ", " << difference.firstY << "), worst "
        << difference.worstChannel;
    const size_t lit =
        static_cast<size_t>(std::count_if(inside.begin(), inside.end(), [](uint8_t v) { return v > 16; }));
    EXPECT_GT(lit, inside.size() / 20) << when << ": the sprites are on screen";
    // The label, 28 design units high around (320, 120): its glyphs, not a box.
    const float scale = view->getScaleX();
    size_t yellow = 0;
    // Design y runs upwards and rows run downwards, so the band from 80 to 160 units is measured
    // from the bottom. At scale 0.5 and height 512 this searches rows 432 to 471 and columns 60 to
    // 259.
    for (int y = static_cast<int>(height - 160 * scale); y < static_cast<int>(height - 80 * scale); ++y) {
        for (int x = static_cast<int>(120 * scale); x < static_cast<int>(520 * scale); ++x) {
            const uint8_t* p = pixelAt(inside, width, x, y);
            yellow += p[0] > 200 && p[1] > 200 && p[2] < 80 ? 1 : 0;
        }
    }
    // At scale 0.5 the count must lie between 300 and 3000. The searched area holds 200 * 40 =
    // 8000 pixels, so a solid yellow block filling it fails the upper bound just as missing text
    // fails the lower one.
    EXPECT_GT(yellow, static_cast<size_t>(300 * area)) << when << ": the label's text is drawn";
    EXPECT_LT(yellow, static_cast<size_t>(3000 * area)) << when << ": the label's text is drawn";
}
