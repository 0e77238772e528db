// The game drawn from the plain art pack and from the same pack as a texture packer lays it out
// (frames rotated and trimmed, formats 2 and 3) must look the same: every picture of the gallery,
// and sprites, the loading gauge, stencil clipping, frame animations and buttons from rotated and
// trimmed frames.
#include "PackComparison.h"

#include "desktop/ArtPackCatalogue.h"
#include "desktop/GalleryScene.h"
#include "desktop/Launch.h"
#include "engine/core/Actions.h"
#include "engine/core/Animation.h"
#include "engine/core/Button.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/FilledRect.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// The share of a frame whose pixels may be off (see PackComparison.h): texel rounding at the edges of
// scaled pictures stays well below it.
constexpr double kScaledShare = 0.02;

void expectSame(const std::vector<ShotDifference>& differences, size_t shots, engine::Size frame, double share) {
    EXPECT_EQ(differences.size(), shots);
    for (const ShotDifference& difference : differences) {
        EXPECT_LE(static_cast<double>(difference.pixelsOff), share * frame.width * frame.height)
            << difference.describe();
    }
}

// The sheets as the splash scene loads them; false when one is refused.
bool loadPackSheets() {
    artpack::ArtPackPlan plan;
    std::string error;
    const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
    return loadArtPackPlan(KOBARU_SOURCE_DIR "/assets/art/manifest.json", gameData, plan, error) &&
           loadSheets(plan, DEFAULT_LANGUAGE_SHEET).empty();
}

engine::Sprite* place(engine::Node* parent, const std::string& frame, engine::Vec2 position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

} // namespace

// Page by page through every frame and file of the pack, at the design resolution's own scale and
// at the phone frame's.
TEST(ArtPackComparison, EveryGalleryPageLooksTheSameFromBothPacks) {
    const auto tour = [](DisplayHost&, PackShots& shots) {
        applyDesignResolution();
        artpack::ArtPackPlan plan;
        std::string error;
        const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
        ASSERT_TRUE(loadArtPackPlan(KOBARU_SOURCE_DIR "/assets/art/manifest.json", gameData, plan, error)) << error;
        ASSERT_TRUE(loadSheets(plan, DEFAULT_LANGUAGE_SHEET).empty());
        GalleryScene* gallery = GalleryScene::create(catalogueEntries(plan, DEFAULT_LANGUAGE_SHEET));
        ASSERT_NE(gallery, nullptr);
        for (const GalleryScene::Cell& cell : gallery->cells()) {
            ASSERT_EQ(cell.status, GalleryScene::Status::Present) << cell.entry.name;
        }
        engine::Director::getInstance().runWithScene(gallery);
        const float page = gallery->scrollView()->getContentSize().height;
        float last = -1;
        for (int index = 0;; ++index) {
            engine::Director::getInstance().step(kFrameSeconds);
            const float at = gallery->scrollView()->getInnerContainerPosition().y;
            if (at == last) {
                break;
            }
            last = at;
            shots.take("page " + std::to_string(index));
            gallery->scrollBy(page);
        }
    };
    for (const engine::Size frame : {engine::Size{640, 1024}, engine::Size{720, 1280}}) {
        const auto pages = comparePacks(tour, frame);
        EXPECT_GT(pages.size(), 20u);
        expectSame(pages, pages.size(), frame, kScaledShare);
    }
}

// The loading gauge is a rotated, trimmed frame: 0 %, 37 % and 100 % across, and upwards.
TEST(ArtPackComparison, TheLoadingGaugeFillsTheSameFromARotatedFrame) {
    const auto tour = [](DisplayHost&, PackShots& shots) {
        applyDesignResolution();
        ASSERT_TRUE(loadPackSheets());
        engine::Scene* scene = engine::Scene::create();
        place(scene, "gauge_base.png", {320, 600});
        auto* across = engine::ProgressBar::create(engine::Sprite::createWithSpriteFrameName("gauge.png"));
        across->setMidpoint({0, 0});
        across->setBarChangeRate({1, 0});
        across->setPosition(320, 600);
        scene->addChild(across);
        auto* upwards = engine::ProgressBar::create(engine::Sprite::createWithSpriteFrameName("gauge.png"));
        upwards->setMidpoint({0, 0});
        upwards->setBarChangeRate({0, 1});
        upwards->setPosition(320, 400);
        upwards->setScale(1.5f);
        scene->addChild(upwards);
        engine::Director::getInstance().runWithScene(scene);
        for (const float percentage : {0.0f, 37.0f, 100.0f}) {
            across->setPercentage(percentage);
            upwards->setPercentage(percentage);
            engine::Director::getInstance().step(kFrameSeconds);
            shots.take("gauge at " + std::to_string(static_cast<int>(percentage)) + " %");
        }
    };
    // Only the bars' ends may round apart: a wrong cut of the turned picture puts thousands of
    // pixels off at 37 %.
    expectSame(comparePacks(tour), 3, {720, 1280}, 0.001);
}

// Rotated and trimmed frames as sprites (plain, scaled, turned, mirrored), as a clipping stencil
// with and without an alpha threshold, as the frames of an animation and as a button's images.
TEST(ArtPackComparison, SpritesClippingAnimationsAndButtonsLookTheSame) {
    const auto tour = [](DisplayHost&, PackShots& shots) {
        applyDesignResolution();
        ASSERT_TRUE(loadPackSheets());
        engine::Scene* scene = engine::Scene::create();
        place(scene, "topping_02.png", {140, 900});
        place(scene, "food_22_00.png", {330, 900})->setScale(1.7f);
        place(scene, "stamp_best.png", {520, 900})->setRotation(30);
        place(scene, "logo.png", {320, 720})->setScaleX(-0.8f);
        place(scene, "btn_close.png", {560, 720})->setScale(1.3f);

        for (const float threshold : {1.0f, 0.5f}) {
            auto* clipping = engine::ClippingNode::create(engine::Sprite::createWithSpriteFrameName("topping_04.png"));
            clipping->setAlphaThreshold(threshold);
            clipping->setPosition(threshold < 1 ? 460 : 160, 480);
            auto* behind = engine::FilledRect::create({300, 300}, {255, 255, 255, 255});
            behind->setPosition(-150, -150);
            clipping->addChild(behind);
            place(clipping, "food_23_01.png", {0, 0})->setScale(2);
            scene->addChild(clipping);
        }

        engine::Sprite* animated = place(scene, "food_22_00.png", {160, 200});
        animated->runAction(engine::animate(engine::Animation::fromFrameNames(
            {"food_22_00.png", "food_22_01.png", "food_22_02.png", "food_23_00.png"}, 0.1)));
        auto* button = engine::Button::create("btn_ok_off.png", "btn_cansel_off.png", "btn_shop_box_dark.png",
                                              engine::Widget::TextureResType::Plist);
        button->setPosition({460, 200});
        scene->addChild(button);

        engine::Director::getInstance().runWithScene(scene);
        engine::Director::getInstance().step(kFrameSeconds);
        shots.take("first frame");
        for (int frame = 1; frame <= 3; ++frame) {
            for (int i = 0; i < 6; ++i) {
                engine::Director::getInstance().step(kFrameSeconds);
            }
            shots.take("animation frame " + std::to_string(frame));
        }
        button->setEnabled(false);
        engine::Director::getInstance().step(kFrameSeconds);
        shots.take("button disabled");
    };
    expectSame(comparePacks(tour), 5, {720, 1280}, kScaledShare);
}
