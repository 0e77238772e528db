/*
 * Builds a modal page from a container, its content node and two full-screen buttons, and moves it
 * in and out by sliding or scaling. Each transition first stops the container's running actions,
 * then animates the container and starts a timer of matching length on the dummy button, which
 * blocks touches meanwhile. Slides begin or end at restPosition_, which setPosition records.
 * setupBaseNode must run before the transitions, since they use the child nodes without checking
 * them.
 */
#include "ui/UICustomPage.h"

#include "app/Game.h"
#include "board/AnimationManager.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TextureCache.h"

#include <algorithm>
#include <cstdint>

namespace {

// Marks the blocking timer, so it can be stopped without touching other actions on the dummy
// button.
constexpr int kDummyActionTag = 1;

engine::Button* createFullScreenButton(const char* image) {
    engine::Button* button = engine::Button::create(image, image, "", engine::Widget::TextureResType::Local);
    if (button == nullptr) {
        return nullptr;
    }
    button->setPosition(Game::SCREEN_CENTER);
    // The image is one pixel square.
    button->setScale(Game::SCREEN_SIZE.width, Game::SCREEN_SIZE.height);
    return button;
}

} // namespace

UICustomPage::~UICustomPage() = default;

void UICustomPage::setupBaseNode() {
    // The rest position starts again from the default here, so a position takes effect only when
    // it is set after set-up.
    restPosition_ = {};
    auto ignore = [this](engine::Ref* sender) {
        dummyBtnCallback(sender);
    };

    dummyButton_ = createFullScreenButton(DUMMY_IMAGE);
    dummyButton_->addClickEventListener(ignore);
    dummyButton_->setOpacity(0);
    dummyButton_->setVisible(false);
    dummyButton_->setName("dummy");
    engine::Node::addChild(dummyButton_, DUMMY_Z);

    containerNode_ = engine::Node::create();
    containerNode_->setName("container");
    engine::Node::addChild(containerNode_, CONTAINER_Z);

    baseNode_ = engine::Node::create();
    baseNode_->setName("base");
    // The content sits one level below the container, so its own scale from setScale and the
    // container's scale during a transition multiply instead of overwriting each other.
    containerNode_->addChild(baseNode_, BASE_Z);

    backgroundButton_ = createFullScreenButton(BACKGROUND_IMAGE);
    backgroundButton_->addClickEventListener(ignore);
    backgroundButton_->setName("background");
    engine::Node::addChild(backgroundButton_, BACKGROUND_Z);
}

void UICustomPage::setScale(float scale) {
    if (baseNode_ != nullptr) {
        baseNode_->setScale(scale);
    }
}

float UICustomPage::getScale() const {
    return baseNode_ != nullptr ? baseNode_->getScale() : 1.0f;
}

void UICustomPage::setPosition(const engine::Vec2& position) {
    restPosition_ = position;
    if (containerNode_ != nullptr) {
        containerNode_->setPosition(position);
    }
}

bool UICustomPage::isVisible() const {
    return containerNode_ != nullptr && containerNode_->isVisible();
}

void UICustomPage::setBgBtnOpacity(int opacity) {
    // The mask wraps instead of clamping: 300 becomes 44 and -1 becomes 255.
    backgroundButton_->setOpacity(static_cast<uint8_t>(opacity & 0xff));
}

void UICustomPage::setBgBtnVisible(bool visible) {
    backgroundButton_->setVisible(visible);
}

void UICustomPage::show() {
    stopTransition();
    containerNode_->setVisible(true);
    // Touch blocking ends at once, together with the timer that would have ended it later.
    dummyButton_->stopActionsByTag(kDummyActionTag);
    dummyButton_->setVisible(false);
    backgroundButton_->setVisible(true);
}

void UICustomPage::hide(bool remove) {
    stopTransition();
    containerNode_->setVisible(false);
    dummyButton_->stopActionsByTag(kDummyActionTag);
    dummyButton_->setVisible(false);
    backgroundButton_->setVisible(false);
    if (remove) {
        // Even with no delay the removal waits for an action step, so the page is still in place
        // when this call returns.
        removeUIFromParent(0);
    }
}

engine::Vec2 UICustomPage::offscreenTop() const {
    // One and a half screen heights up, keeping the rest x so that the path is vertical. The side
    // positions work the same way with the rest y: on a screen 640 wide they are -960 and 960.
    return {restPosition_.x, 1.5f * Game::SCREEN_SIZE.height};
}

engine::Vec2 UICustomPage::offscreenLeft() const {
    return {-1.5f * Game::SCREEN_SIZE.width, restPosition_.y};
}

engine::Vec2 UICustomPage::offscreenRight() const {
    return {1.5f * Game::SCREEN_SIZE.width, restPosition_.y};
}

void UICustomPage::stopTransition() {
    // This reaches the container only. The blocking timer runs on the dummy button, so callers
    // replace it through runDummy or stop it by its tag.
    containerNode_->stopAllActions();
}

void UICustomPage::slideIn(engine::Vec2 start, float duration) {
    stopTransition();
    // The slide runs from the given start to the rest position, wherever the container was when an
    // earlier transition was stopped.
    AnimationManager::moveWithEaseOut(containerNode_, start, restPosition_, 0, duration);
    // The standard-speed marker also sets how long touches stay blocked.
    showDummyBtn(AnimationManager::durationFor(start, restPosition_, duration, AnimationManager::EASE_OUT_SPEED));
}

void UICustomPage::slideOut(engine::Vec2 end, bool remove, float duration) {
    stopTransition();
    AnimationManager::moveWithEaseIn(containerNode_, restPosition_, end, 0, duration);
    // One computed time serves the blocking and the removal, so the page leaves its parent only
    // when the slide has had its full length.
    const float seconds = AnimationManager::durationFor(restPosition_, end, duration, AnimationManager::EASE_IN_SPEED);
    hideDummyBtn(seconds);
    if (remove) {
        removeUIFromParent(seconds);
    }
}

void UICustomPage::showFromTop(float duration) {
    slideIn(offscreenTop(), duration);
}

void UICustomPage::showFromLeft(float duration) {
    slideIn(offscreenLeft(), duration);
}

void UICustomPage::showFromRight(float duration) {
    slideIn(offscreenRight(), duration);
}

void UICustomPage::hideToTop(bool remove, float duration) {
    slideOut(offscreenTop(), remove, duration);
}

void UICustomPage::hideToLeft(bool remove, float duration) {
    slideOut(offscreenLeft(), remove, duration);
}

void UICustomPage::hideToRight(bool remove, float duration) {
    slideOut(offscreenRight(), remove, duration);
}

void UICustomPage::showByScale(bool fade, float duration) {
    stopTransition();
    // Only the exact value DEFAULT_DURATION selects the built-in time: -1 gives 0.4 seconds, while
    // 0.2 is used as it is.
    const float seconds = duration == DEFAULT_DURATION ? SHOW_BY_SCALE_SECONDS : duration;
    // The container is hidden while its scale drops to 0, so the page is not seen at full size
    // before it grows. The back easing overshoots 1.0 slightly before settling.
    containerNode_->runAction(engine::sequence({
        engine::hide(),
        engine::scaleTo(0, 0.0f),
        engine::show(),
        engine::easeBackOut(engine::scaleTo(seconds, 1.0f)),
    }));
    if (fade) {
        // Opacity has to cascade through both the container and the base node, or the fade would
        // stop short of the content.
        containerNode_->setCascadeOpacityEnabled(true);
        baseNode_->setCascadeOpacityEnabled(true);
        containerNode_->setOpacity(0);
        // This is a separate action beside the scale sequence, with the same length, so both
        // finish together.
        containerNode_->runAction(engine::fadeIn(seconds));
    }
    showDummyBtn(seconds);
}

void UICustomPage::hideByScale(bool fade, bool remove, float duration) {
    stopTransition();
    const float seconds = duration == DEFAULT_DURATION ? HIDE_BY_SCALE_SECONDS : duration;
    // It stays visible at scale 0 until it is removed or shown again.
    containerNode_->runAction(engine::easeBackIn(engine::scaleTo(seconds, 0.0f)));
    if (fade) {
        containerNode_->setCascadeOpacityEnabled(true);
        baseNode_->setCascadeOpacityEnabled(true);
        // The fade runs alongside the shrinking for the same time, and the removal below waits
        // just as long.
        containerNode_->runAction(engine::fadeOut(seconds));
    }
    hideDummyBtn(seconds);
    if (remove) {
        removeUIFromParent(seconds);
    }
}

void UICustomPage::runDummy(float duration) {
    // A later transition's blocking replaces an earlier one's, which would end too soon.
    dummyButton_->stopActionsByTag(kDummyActionTag);
    dummyButton_->setVisible(true);
    // A negative duration counts as zero, so the dummy button is hidden again at the next
    // opportunity instead of the delay receiving a negative time.
    dummyButton_->runAction(engine::sequence({engine::delay(std::max(0.0f, duration)), engine::hide()}),
                            kDummyActionTag);
}

void UICustomPage::showDummyBtn(float duration) {
    runDummy(duration);
    backgroundButton_->setVisible(true);
}

void UICustomPage::hideDummyBtn(float duration) {
    runDummy(duration);
    backgroundButton_->setVisible(false);
}

void UICustomPage::removeUIFromParent(float delay) {
    // The purge is queued before removeSelf because the removal is the last step and may release
    // the page along with this sequence.
    runAction(engine::sequence({
        engine::delay(std::max(0.0f, delay)),
        engine::call([] {
            // After this tick's actions, when the removed page has been released and its textures
            // are held by the cache alone.
            engine::MainThreadQueue::getInstance().post(
                [] { engine::TextureCache::getInstance().removeUnusedTextures(); });
        }),
        engine::removeSelf(),
    }));
}

// Does nothing on purpose of the two full-screen buttons: they only need to take the touch, so
// nothing beneath them receives it.
void UICustomPage::dummyBtnCallback(engine::Ref*) {}
