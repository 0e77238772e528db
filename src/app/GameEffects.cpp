/*
 * Builds two short-lived visual effects entirely out of actions. Each method starts its actions
 * and returns at once, and the nodes remove themselves when their sequences end, so no caller has
 * to clean up. A null node or parent makes the call do nothing.
 */
#include "app/Game.h"

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "model/GameRandom.h"

void Game::moveUpNode(engine::Node* node, const engine::Vec2& position, bool up) {
    if (node == nullptr) {
        return;
    }
    const engine::Vec2 low{position.x, position.y - 50};
    const engine::Vec2 high{position.x, position.y - 30};
    node->setPosition(up ? low : high);
    node->runAction(engine::sequence({engine::parallel({engine::moveTo(0.5, up ? high : low),
                                                        engine::sequence({engine::delay(0.3), engine::fadeOut(0.2)})}),
                                      engine::removeSelf()}));
}

void Game::showStarEffect(engine::Node* parent, const engine::Vec2& position) {
    if (parent == nullptr) {
        return;
    }
    constexpr int kStarCount = 10;
    constexpr int kStarZOrder = 3000;
    for (int i = 0; i < kStarCount; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("star.png");
        const engine::Vec2 start{position.x, position.y - 55};
        star->setPosition(start);
        parent->addChild(star, kStarZOrder);
        // Hidden until its pair's turn, because the flight below starts at once while the star
        // appears only after the delay.
        star->setVisible(false);
        engine::Sprite* white = engine::Sprite::createWithSpriteFrameName("star_white.png");
        const engine::Size size = star->getContentSize();
        white->setPosition(size.width / 2, size.height / 2);
        star->addChild(white);

        // Pairs go alternately right and left: 33 ... 66 units per third of the way across.
        const long third = ((GameRandom::next() % 100) + 100) / 3;
        const float m = static_cast<float>(i % 2 == 1 ? -third : third);
        const float h = static_cast<float>((GameRandom::next() % 100) + 50);
        const float drop = static_cast<float>(GameRandom::next() % 50);
        const engine::Vec2 control1{start.x + m, start.y + h};
        const engine::Vec2 control2{start.x + 2 * m, start.y + h};
        const engine::Vec2 end{start.x + 3 * m, start.y + drop};

        // Stars 0 and 1 share delay 0, stars 8 and 9 share 0.2 seconds.
        const int pair = i / 2;
        const double d = pair * 0.05;
        white->runAction(engine::sequence({engine::delay(d), engine::fadeOut(0.1)}));
        star->runAction(engine::sequence({engine::delay(d), engine::show(), engine::delay(0.2), engine::fadeOut(0.1)}));
        // The flight lasts d + 0.3 seconds, exactly the delay, the 0.2 of full view and the 0.1 of
        // fading above. Both sequences must keep equal lengths, or the star is removed too early
        // or lingers unseen.
        star->runAction(engine::sequence({engine::bezierTo(d + 0.3, control1, control2, end), engine::removeSelf()}));
    }
}
