/*
 * Builds each notice as a container of its own under the shared layer, holding the banner plus
 * either pictures chosen by notice type or one text label. Only the container is animated, so its
 * parts move together, and its last action removes it. Banners share just the layer and the hold
 * callback, so one can leave while the next arrives.
 */
#include "ui/NoticeLayer.h"

#include "app/Game.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "services/LocaleManager.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace GameConstant;

namespace {

constexpr int kBannerZOrder = 2000;

// The format must take exactly one int: 7 with "food_s_%02d.png" gives "food_s_07.png". A result
// longer than 63 characters is cut.
std::string numberedFrame(const char* format, int value) {
    char name[64];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

struct Content {
    std::string frame;
    engine::Vec2 offset; // from the banner's position, its middle-top point
};

std::vector<Content> contentFor(NoticeType type, int value) {
    switch (type) {
    case NEW_FOOD:
        return {{numberedFrame("food_s_%02d.png", value), {-200.0f, -75.0f}},
                {numberedFrame("ttl_food_%02d.png", value), {20.0f, -50.0f}},
                {"cheers_newfood.png", {65.0f, -100.0f}}};
    case ACHIEVEMENT:
        return {{"clear.png", {-200.0f, -75.0f}},
                {numberedFrame("ttl_achievement_%02d.png", value), {65.0f, -50.0f}},
                {"cheers_achievement.png", {65.0f, -100.0f}}};
    // No pictures here, because showBanner adds a text label for this type instead.
    case SAVE_FAILED:
        return {};
    }
    return {};
}

// A few words on the banner instead of pictures.
engine::Label* saveFailedText(engine::Vec2 bannerTop) {
    constexpr float kFontSize = 24.0f;
    const engine::Size area{540.0f, 110.0f};
    engine::Label* text = engine::Label::createWithTTF(
        LocaleManager::getInstance().getString("TEXT_NOTICE_SAVE_FAILED"), Game::getTxtFontName(), kFontSize, area,
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // Relies on the fixed area given above: a long translation is drawn smaller instead of running
    // past it.
    text->setOverflow(engine::Label::Overflow::Shrink);
    text->setTextColor({92, 58, 34, 255});
    text->setPosition(bannerTop + engine::Vec2{0.0f, -75.0f});
    text->setName("notice_text");
    return text;
}

} // namespace

NoticeView::Factory NoticeLayer::factory() {
    return [](HoldEnded holdEnded) {
        return std::make_unique<NoticeLayer>(std::move(holdEnded));
    };
}

NoticeLayer::NoticeLayer(HoldEnded holdEnded) : holdEnded_(std::move(holdEnded)), layer_(engine::Node::create()) {
    layer_->setName("notice_layer");
}

NoticeLayer::~NoticeLayer() {
    // The cleanup stops the running sequences, whose callback captures this; one left running
    // would call into a destroyed object.
    layer_->removeFromParentAndCleanup(true);
}

void NoticeLayer::setParentNode(engine::Node* node) {
    if (layer_->getParent() != nullptr) {
        // Without cleanup, so running banners keep their actions through the move. The reference
        // in layer_ keeps the detached node alive, and a null node leaves it detached.
        layer_->removeFromParentAndCleanup(false);
    }
    if (node != nullptr) {
        node->addChild(layer_.get(), Z_ORDER);
    }
}

void NoticeLayer::showBanner(NoticeType type, int value) {
    engine::Node* container = engine::Node::create();
    container->setName("notice");
    layer_->addChild(container, kBannerZOrder);

    engine::Node* banner = createBanner();
    banner->setAnchorPoint({0.5f, 1.0f});
    banner->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.height);
    container->addChild(banner, kBannerZOrder);
    // One banner height up puts the banner's bottom edge exactly on the top edge of the screen,
    // just out of sight.
    const engine::Vec2 hidden(0.0f, banner->getContentSize().height);
    container->setPosition(hidden);

    const engine::Vec2 anchor = banner->getPosition();
    for (const Content& content : contentFor(type, value)) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(content.frame);
        sprite->setPosition(anchor + content.offset);
        // Shares the banner's z order, so being added after it is what puts the picture in front.
        container->addChild(sprite, kBannerZOrder);
    }
    if (type == SAVE_FAILED) {
        container->addChild(saveFailedText(anchor), kBannerZOrder);
    }

    // At {0, 0} the children stand at their own screen positions. The callback comes before the
    // slide back, and a banner started from it gets a separate container.
    container->runAction(engine::sequence({
        engine::easeBounceOut(engine::moveTo(SLIDE_SECONDS, {0.0f, 0.0f})),
        engine::delay(HOLD_SECONDS),
        engine::call([this] { holdEnded_(); }),
        engine::easeIn(engine::moveTo(SLIDE_SECONDS, hidden), 3.0f),
        engine::removeSelf(),
    }));
}

engine::Node* NoticeLayer::createBanner() const {
    constexpr const char* kImage = "popup_head.png";
    engine::Button* banner = engine::Button::create(kImage, kImage, kImage, engine::Widget::TextureResType::Plist);
    banner->setName("banner");
    return banner;
}
