/*
 * Downloads one promotional PNG, checks the size its header claims, decodes it and builds a dialog
 * that pops up over the running scene. The constructor sends the request; the reply goes to
 * onImageReply, then to onImageDecoded, either directly or through a worker and the main-thread
 * queue, and on to createAds, which ends in show. A failure before the layer is built ends that
 * chain with a log line and leaves layer_ null. Replies that may outlive the object are guarded by
 * alive_, while shown_ decides whether a tap counts. The banner hooks run from the opening and
 * closing action sequences.
 */
#include "platform/AdsCrossPromotion.h"

#include "engine/core/Actions.h"
#include "engine/core/BackgroundTask.h"
#include "engine/core/Button.h"
#include "engine/core/Director.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TextureLoader.h"
#include "engine/core/UrlOpener.h"
#include "platform/LinkPolicy.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "services/SoundList.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kTag = "AdsCrossPromotion";
constexpr const char* kNoneImage = "Ads/none.png";
constexpr const char* kCloseImage = "Ads/btn_ad_cross_promotion_close.png";
constexpr float kCloseInsetX = 70;
constexpr float kCloseRaiseY = 5;
constexpr float kImageBottom = 70;
constexpr double kPopSeconds = 0.3;

void playButtonSound() {
    AudioManager::getInstance().playSfx(SOUND_SFX_LIST[0], false);
}

// The Hooks argument defaults to three empty functions, and calling an empty std::function throws,
// so the hooks are run through here.
void callIfSet(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace

AdsCrossPromotion::AdsCrossPromotion(const std::string& imageUrl, const std::string& link, Hooks hooks)
    : link_(link), hooks_(std::move(hooks)) {
    if (!LinkPolicy::isFetchableImage(imageUrl)) {
        engine::Log::warn(kTag, "the promotion image is not an http or https address; no dialog");
        return;
    }
    engine::HttpRequest request;
    request.url = imageUrl;
    request.tag = IMAGE_REQUEST_TAG;
    // The reply can arrive after the dialog object is gone. This object holds the only strong
    // reference to the flag, so the weak one expires with it, and the lambda touches this only
    // after that check.
    std::weak_ptr<bool> alive = alive_;
    engine::HttpClient::getInstance().send(std::move(request),
                                           [this, alive, imageUrl](const engine::HttpResponse& response) {
                                               if (!alive.expired()) {
                                                   onImageReply(response, imageUrl);
                                               }
                                           });
}

AdsCrossPromotion::~AdsCrossPromotion() {
    // valid() is false when no worker was started, and waiting on such a future is undefined. A
    // result still queued after the wait finds alive_ expired and is dropped.
    if (decoder_.valid()) {
        decoder_.wait();
    }
    if (layer_) {
        // The actions capture this, so they must not stay on a layer that something else still
        // holds.
        layer_->stopAllActions();
        // On a parent it hid the banners, or was about to.
        if (layer_->getParent() != nullptr) {
            layer_->removeFromParentAndCleanup(true);
            // A closing sequence that was stopped above can no longer bring the banners back, so
            // it is done from here.
            dismissed();
        }
    }
}

void AdsCrossPromotion::onImageReply(const engine::HttpResponse& response, const std::string& imageUrl) {
    if (!response.succeeded) {
        engine::Log::info(kTag, "no promotion image (status %ld)", response.status);
        return;
    }
    // The header decides before any pixel is decoded: a few hundred bytes can claim gigabytes.
    auto bytes = std::make_shared<std::vector<uint8_t>>(response.body.begin(), response.body.end());
    int width = 0;
    int height = 0;
    // Both sides are checked before the product, which is computed in 64 bits. A 2048 x 1536 image
    // has 3145728 pixels and just passes; 2048 x 2048 passes the side check but is refused for its
    // 4194304 pixels.
    if (!engine::readPngSize(bytes->data(), bytes->size(), width, height) || width > MAX_IMAGE_SIDE ||
        height > MAX_IMAGE_SIDE || static_cast<long long>(width) * height > MAX_IMAGE_PIXELS) {
        engine::Log::warn(kTag,
                          "the promotion image of %zu bytes is no PNG of at most %d pixels a side and %lld in all",
                          bytes->size(), MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS);
        return;
    }
    const std::string key = "cross-promotion:" + imageUrl;
    // An empty decoder means that decoding has to happen on this thread, in the lines after this
    // block.
    if (const engine::TextureLoader::BytesDecoder decode = engine::TextureLoader::current().bytesDecoder()) {
        std::weak_ptr<bool> alive = alive_;
        // The worker owns its copies of the decoder, bytes and key and creates the image itself.
        // It only carries this along to the main thread, where alive is checked before use.
        decoder_ = engine::BackgroundTask::run<void>([this, alive, decode, bytes, key] {
            auto image = std::make_shared<engine::Image>();
            const bool decoded = decode(*bytes, *image);
            engine::MainThreadQueue::getInstance().post([this, alive, decoded, image, size = bytes->size(), key] {
                if (!alive.expired()) {
                    onImageDecoded(decoded, *image, size, key);
                }
            });
        });
        decoding_ = true;
        return;
    }
    engine::Image image;
    const bool decoded = image.initWithImageData(*bytes);
    onImageDecoded(decoded, image, bytes->size(), key);
}

void AdsCrossPromotion::onImageDecoded(bool decoded, const engine::Image& image, size_t bytes, const std::string& key) {
    // Cleared before the result is looked at, so a failed decode also ends the decoding state.
    decoding_ = false;
    if (!decoded) {
        engine::Log::warn(kTag, "the promotion image of %zu bytes does not decode", bytes);
        return;
    }
    createAds(image, key);
}

// Makes a button from the blank image and stretches it over the wanted area: a 10 x 10 image asked
// to cover 500 x 600 gets the scales 50 and 60. The caller places it, and gets null when the
// button cannot be created.
engine::Button* AdsCrossPromotion::addInvisibleButton(engine::Node* parent, float width, float height,
                                                      void (AdsCrossPromotion::*handler)(engine::Ref*)) {
    engine::Button* button = engine::Button::create(kNoneImage);
    if (button == nullptr) {
        return nullptr;
    }
    button->setZoomOnPress(false);
    const engine::Size pixel = button->getContentSize();
    // An image without a size would make the scale a division by zero.
    if (pixel.width > 0 && pixel.height > 0) {
        button->setScale(width / pixel.width, height / pixel.height);
    }
    button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    parent->addChild(button);
    return button;
}

void AdsCrossPromotion::createAds(const engine::Image& image, const std::string& key) {
    const std::string backdropName = LocaleManager::getInstance().getString(BACKDROP_KEY);
    engine::SpriteFrame* backdropFrame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(backdropName);
    // Checked before anything is built, so layer_ stays null and show() and hide() do nothing.
    if (backdropFrame == nullptr) {
        engine::Log::warn(kTag, "no backdrop frame \"%s\"; no dialog", backdropName.c_str());
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visible = director.getVisibleSize();

    engine::Node* layer = engine::Node::create();
    // Scale 0 and hidden is the state from which the opening sequence in show() starts.
    layer->setScale(0);
    layer->setVisible(false);
    layer->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // The reference held here keeps the layer alive while it has no parent, both before show() and
    // after hide() has removed it.
    layer_ = layer;

    // Added before the backdrop, so it lies beneath it. Its handler does nothing, so a tap it
    // takes has no effect.
    if (engine::Button* blocker = engine::Button::create(kNoneImage)) {
        blocker->setZoomOnPress(false);
        blocker->setScale(origin.x + visible.width, origin.y + visible.height);
        blocker->addClickEventListener([this](engine::Ref* sender) { blockBtnCallback(sender); });
        blocker->setName("block");
        layer->addChild(blocker);
    }

    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrame(backdropFrame);
    backdrop->setName("backdrop");
    layer->addChild(backdrop);
    const engine::Size backdropSize = backdrop->getContentSize();

    if (engine::Button* close = engine::Button::create(kCloseImage)) {
        // In the backdrop's own coordinates: one of 560 x 720 puts the button at x 490, y 725.
        close->setPosition(backdropSize.width - kCloseInsetX, backdropSize.height + kCloseRaiseY);
        close->addClickEventListener([this](engine::Ref* sender) { closeBtnCallback(sender); });
        close->setName("close");
        backdrop->addChild(close);
    }

    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(image, key);
    if (texture != nullptr) {
        engine::Sprite* picture = engine::Sprite::createWithTexture(texture);
        picture->setName("image");
        // Anchored at the middle of its bottom edge, so a taller picture grows upwards and its
        // foot stays at kImageBottom.
        picture->setAnchorPoint({0.5f, 0});
        picture->setPosition(backdropSize.width / 2, kImageBottom);
        backdrop->addChild(picture);
        const engine::Size size = picture->getContentSize();
        if (engine::Button* tap =
                addInvisibleButton(picture, size.width, size.height, &AdsCrossPromotion::adsBtnCallback)) {
            tap->setName("tap");
            tap->setPosition(size.width / 2, size.height / 2);
        }
    } else {
        engine::Log::warn(kTag, "no texture for the promotion image; the dialog shows none");
    }
    show();
}

void AdsCrossPromotion::show() {
    if (!layer_ || shown_) {
        return;
    }
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Leaving before shown_ is set lets a later show() try again once a scene is running.
    if (scene == nullptr) {
        engine::Log::warn(kTag, "no running scene to show the dialog over");
        return;
    }
    shown_ = true;
    // With shown_ false, a parent means that hide() has started but its closing sequence has not
    // yet removed the layer.
    if (layer_->getParent() != nullptr) {
        layer_->removeFromParentAndCleanup(true);
    }
    scene->addChild(layer_.get(), LAYER_Z_ORDER);
    // The banners are hidden before the layer becomes visible and grows to full scale.
    layer_->runAction(engine::sequence(
        {engine::call([this] { presented(); }), engine::show(), engine::easeBackOut(engine::scaleTo(kPopSeconds, 1))}));
}

void AdsCrossPromotion::hide() {
    if (!layer_) {
        return;
    }
    // Cleared before the animation, so taps during the 0.3 seconds of shrinking are ignored.
    shown_ = false;
    if (layer_->getParent() == nullptr) {
        return;
    }
    // Ends an opening sequence still under way, whose scaling would work against the shrinking.
    layer_->stopAllActions();
    layer_->runAction(engine::sequence({engine::easeBackIn(engine::scaleTo(kPopSeconds, 0)), engine::call([this] {
                                            layer_->removeFromParentAndCleanup(true);
                                            dismissed();
                                        })}));
}

void AdsCrossPromotion::presented() {
    callIfSet(hooks_.hideBanners);
}

void AdsCrossPromotion::dismissed() {
    callIfSet(hooks_.showBanners);
}

void AdsCrossPromotion::blockBtnCallback(engine::Ref*) {}

void AdsCrossPromotion::closeBtnCallback(engine::Ref*) {
    if (!shown_) {
        return;
    }
    playButtonSound();
    hide();
}

void AdsCrossPromotion::adsBtnCallback(engine::Ref*) {
    if (!shown_) {
        return;
    }
    playButtonSound();
    // The dialog closes whether or not the link may be opened.
    hide();
    if (!LinkPolicy::isOpenableLink(link_)) {
        engine::Log::warn(kTag, "the promotion link is not an http, https or market address; not opened");
        return;
    }
    // Must come before the opener, because opening the link can send the app to the background.
    callIfSet(hooks_.mayPause);
    engine::UrlOpener::open(link_);
}
