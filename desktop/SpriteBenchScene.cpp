/*
 * Builds a repeatable drawing load from one background and a chosen number of sprites that never
 * stop moving. Positions, directions and durations all come from the sprite's index by remainders,
 * so two runs with the same count and screen size do the same work. Everything is set up once in
 * init; after that the actions alone drive the scene.
 */
#include "desktop/SpriteBenchScene.h"

#include "engine/core/Actions.h"
#include "engine/core/Animation.h"
#include "engine/core/Sprite.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFoodCount = 33;
// Every food has at least frames 00..03 (the shortest animation in the game data).
constexpr int kAnimationFrames = 4;

// Indexes past the last food wrap round, so any count works: food 35, frame 2 gives
// food_02_02.png.
std::string foodFrame(int food, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "food_%02d_%02d.png", food % kFoodCount, frame);
    return name;
}

} // namespace

SpriteBenchScene* SpriteBenchScene::create(int count) {
    return engine::createAutoreleased<SpriteBenchScene>(count);
}

bool SpriteBenchScene::init(int count) {
    if (!Scene::init() || count < 0) {
        return false;
    }
    const engine::Size visible = getContentSize();
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_game.png");
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(visible.width / 2, 0);
    addChild(background, -1);

    // A fixed pattern, not random: every run draws the same frames.
    for (int i = 0; i < count; ++i) {
        engine::Sprite* food = engine::Sprite::createWithSpriteFrameName(foodFrame(i, 0));
        // The steps 97 and 53 scatter neighbours: sprites 0, 1 and 2 stand at x 60, 157 and 254. x
        // stays within 60 to 579; the height must exceed 160 for y to have a range.
        const float x = 60 + static_cast<float>((i * 97) % 520);
        const float y = 80 + static_cast<float>((i * 53) % static_cast<int>(visible.height - 160));
        food->setPosition(x, y);
        addChild(food, i);
        const float drift = (i % 2 == 0 ? 1.0f : -1.0f) * 40;
        // The second move undoes the first, so a sprite swings about its place and cannot wander
        // off. Sprite 7 moves by (-40, -20) in 1.0 s, then back.
        food->runAction(
            engine::repeatForever(engine::sequence({engine::moveBy(0.8 + (i % 5) * 0.1, {drift, drift / 2}),
                                                    engine::moveBy(0.8 + (i % 5) * 0.1, {-drift, -drift / 2})})));
        food->runAction(engine::repeatForever(engine::rotateBy(2.0 + (i % 3), 360)));
        food->runAction(
            engine::repeatForever(engine::sequence({engine::scaleTo(0.5, 0.8f), engine::scaleTo(0.5, 1.1f)})));
        if (i % 3 == 0) {
            std::vector<std::string> frames;
            for (int frame = 0; frame < kAnimationFrames; ++frame) {
                frames.push_back(foodFrame(i, frame));
            }
            food->runAction(engine::repeatForever(engine::animate(engine::Animation::fromFrameNames(frames, 0.15))));
        }
    }
    return true;
}
