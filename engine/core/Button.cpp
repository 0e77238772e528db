/*
 * Chooses one of three images from the widget's enabled and highlighted state and queues it as a
 * single quad. Loading an image, copying from a model and the press-state hooks all end in
 * showCurrentState(), which stores the chosen frame and its zoom for draw() to use. The frame is a
 * plain pointer into one of the three owning members, so replacing a member must be followed by
 * that call before the next draw.
 */
#include "engine/core/Button.h"

#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {

// A disabled button without an image of its own is drawn dimmed by this much, so it reads as
// unavailable.
constexpr unsigned kDisabledShade = 140;

// The product is computed as unsigned int, so it can't overflow a byte before the division: 200 *
// 140 / 255 gives 109.
uint8_t shade(uint8_t channel) {
    return static_cast<uint8_t>(channel * kDisabledShade / 255);
}

} // namespace

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    // The base set-up must succeed before images are loaded, because loading already sets the
    // content size and reads the widget's state.
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// An empty name gives no image and no report. With Plist the name is looked up in the frame cache
// and a miss is reported; otherwise it is an image file name, wrapped in a frame of its own.
RefPtr<SpriteFrame> Button::load(const std::string& name, TextureResType type) const {
    if (name.empty()) {
        return {};
    }
    if (type == TextureResType::Plist) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (frame == nullptr) {
            SpriteFrameCache::getInstance().reportMissingFrame(name);
        }
        return RefPtr<SpriteFrame>(frame);
    }
    return RefPtr<SpriteFrame>(SpriteFrame::createWithTexture(TextureCache::getInstance().addImage(name), name));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_ = load(name, type);
    // Only the normal image sets the size, so swapping the pressed or disabled image never changes
    // the layout. Without a normal image the size becomes zero.
    setContentSize(normal_ ? normal_->getOriginalSize() : Size{});
    showCurrentState();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = load(name, type);
    showCurrentState();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = load(name, type);
    showCurrentState();
}

void Button::showCurrentState() {
    // Starts from no zoom so that a scale left from an earlier press can't stay on another state's
    // image.
    imageScale_ = 1.0f;
    // Disabled is tested first and so wins over a highlight. Without a disabled image the normal
    // one is used, and draw() dims it.
    if (!isEnabled()) {
        current_ = disabled_ ? disabled_.get() : normal_.get();
    } else if (isHighlighted() && pressed_) {
        current_ = pressed_.get();
    } else {
        current_ = normal_.get();
        if (isHighlighted() && zoomOnPress_) {
            // With the default zoom scale of 0.1 the image is drawn at 1.1 times its size. A
            // changed zoom setting shows after the next call here.
            imageScale_ = 1.0f + zoomScale_;
        }
    }
}

void Button::onPressStateChangedToNormal() {
    showCurrentState();
}

void Button::onPressStateChangedToPressed() {
    showCurrentState();
}

void Button::onPressStateChangedToDisabled() {
    showCurrentState();
}

void Button::copySpecialProperties(Widget* model) {
    // A model that isn't a button leaves the images and zoom settings as they are.
    if (auto* button = dynamic_cast<Button*>(model)) {
        normal_ = button->normal_;
        pressed_ = button->pressed_;
        disabled_ = button->disabled_;
        zoomScale_ = button->zoomScale_;
        zoomOnPress_ = button->zoomOnPress_;
        showCurrentState();
    }
}

void Button::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    if (current_ == nullptr) {
        return;
    }
    DrawCommand& command = context.add(DrawKind::Quad, this);
    command.texture = current_->getTexture();
    command.frame = current_;
    command.textureRect = current_->getRect();
    command.textureRotated = current_->isRotated();
    // Images are centred in the content box, which follows the normal image.
    const Size box = getContentSize();
    const Size original = current_->getOriginalSize();
    Rect quad = current_->getQuadRect();
    // An 80-wide image in a 100-wide box moves right by 10; a larger image gets a negative offset
    // and overhangs equally on both sides.
    quad.origin = quad.origin + Vec2{(box.width - original.width) / 2, (box.height - original.height) / 2};
    command.quad = quad;
    const Vec2 centre{box.width / 2, box.height / 2};
    // The rightmost step applies first: the centre moves to the origin, the image is scaled, then
    // it moves back. Only the drawn quad zooms, while the content size stays the same.
    command.transform = world * AffineTransform::translation(centre.x, centre.y) *
                        AffineTransform::scaling(imageScale_, imageScale_) *
                        AffineTransform::translation(-centre.x, -centre.y);
    command.color = displayed;
    // A disabled image of its own is drawn undimmed. The fallback darkens the colour channels and
    // keeps alpha.
    if (!isEnabled() && !disabled_) {
        command.color = {shade(displayed.r), shade(displayed.g), shade(displayed.b), displayed.a};
    }
}

std::string Button::describe() const {
    return "Button[" + (normal_ ? normal_->getName() : std::string("no image")) + (isEnabled() ? "" : " disabled") +
           "] " + Node::describe();
}

} // namespace engine
