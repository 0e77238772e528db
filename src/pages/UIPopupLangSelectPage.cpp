/*
 * Offers the languages and swaps the sprite sheet that goes with them. setup stacks one button per
 * language below the caption and stretches the frame if the last one would stick out. A tap
 * reaches switchBtnCallback, which replaces the sheet and the stored language and then tells the
 * owner whether anything changed. The page redraws nothing itself, so what is already on screen is
 * up to the owner.
 */
#include "pages/UIPopupLangSelectPage.h"

#include "app/Game.h"
#include "pages/PageParts.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"

namespace {

constexpr int kTitleZ = 5;
constexpr int kContentZ = 2000;
constexpr float kButtonStep = 75;
constexpr float kFrameMargin = 25;

// Real art made before English could be chosen has no English button; the game draws one of the
// other buttons' size then, with the language's name on a plain plate.
constexpr const char* kEnglishImage = "btn_en_off.png";
constexpr const char* kPlateImage = "Game/bg/bg_white.png";
const engine::Size kDrawnButtonSize{300, 65};
const engine::Color3B kPlateColor{62, 142, 222};
constexpr float kDrawnTextSize = 30;

SmartButton* addDrawnButton(engine::Node* parent, const std::string& text, const engine::Vec2& position, int z,
                            std::function<void(engine::Ref*)> onClick, const std::string& name) {
    SmartButton* button = SmartButton::create();
    // Without this the widget would take its size from its texture, and this button has none, so
    // the size set next would not hold.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kDrawnButtonSize);
    engine::Sprite* plate = engine::Sprite::create(kPlateImage);
    // The scale equals the wanted size, which is right for a plate image of one unit by one; a
    // larger image would need dividing by its own size.
    plate->setScale(kDrawnButtonSize.width, kDrawnButtonSize.height);
    plate->setColor(kPlateColor);
    // Children are placed from the button's lower left corner, so half its size, (150, 32.5), is
    // the centre.
    plate->setPosition(kDrawnButtonSize.width / 2, kDrawnButtonSize.height / 2);
    button->addChild(plate, 0);
    engine::Label* label = engine::Label::createWithTTF(text, Game::getTxtFontName(), kDrawnTextSize);
    label->setTextColor({255, 255, 255, 255});
    label->setPosition(kDrawnButtonSize.width / 2, kDrawnButtonSize.height / 2);
    label->setName("label");
    button->addChild(label, 1);
    button->setPosition(position);
    button->setName(name);
    button->addClickEventListener(std::move(onClick));
    parent->addChild(button, z);
    return button;
}

} // namespace

UIPopupLangSelectPage* UIPopupLangSelectPage::create(Callback close, ChangeCallback change) {
    auto* page = engine::createAutoreleased<UIPopupLangSelectPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(change));
        page->hide(false);
    }
    return page;
}

// English has no case of its own and shares the Japanese sheet, as does any unknown code.
std::string UIPopupLangSelectPage::languageSheet(int code) {
    switch (code) {
    case CHINESE_SIMPLIFIED:
        return "artworks/Game/plist/lang_sh.plist";
    case CHINESE_TRADITIONAL:
        return "artworks/Game/plist/lang_zh.plist";
    default:
        return "artworks/Game/plist/lang_ja.plist";
    }
}

void UIPopupLangSelectPage::setup(Callback close, ChangeCallback change) {
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    setBgBtnOpacity(0);
    change_ = std::move(change);

    engine::Node* base = getBaseNode();
    PageParts::addSprite(base, "ttl_language.png", {-100, 200}, kTitleZ, "title");
    const engine::Vec2 caption{0, 100};
    PageParts::addSprite(base, "txt_language.png", caption, kContentZ, "caption");
    // The distances are measured down from the caption at y 100, which puts the buttons at y 0,
    // -75, -150 and -225. The lowest must stay last, because the frame is fitted to the last one
    // made.
    const struct {
        const char* image;
        int code;
        float below;
        const char* name;
    } choices[] = {{"btn_jp_off.png", JAPANESE, 100, "japanese"},
                   {"btn_simple.png", CHINESE_SIMPLIFIED, 100 + kButtonStep, "simplified"},
                   {"btn_original.png", CHINESE_TRADITIONAL, 100 + 2 * kButtonStep, "traditional"},
                   {kEnglishImage, ENGLISH, 100 + 3 * kButtonStep, "english"}};
    SmartButton* last = nullptr;
    for (const auto& choice : choices) {
        // Copied so that the handler holds its own value; the table is gone once setup returns.
        const int code = choice.code;
        auto onClick = [this, code](engine::Ref* sender) {
            switchBtnCallback(sender, code);
        };
        const engine::Vec2 position = caption - engine::Vec2{0, choice.below};
        // Only English has a drawn substitute; the other languages count on their pictures being
        // loaded.
        if (code == ENGLISH && engine::SpriteFrameCache::getInstance().getSpriteFrameByName(kEnglishImage) == nullptr) {
            last = addDrawnButton(base, LocaleManager::getInstance().getString("TEXT_LANGUAGES", {0}, "English"),
                                  position, kContentZ, std::move(onClick), choice.name);
        } else {
            last = PageParts::addButton(base, choice.image, position, kContentZ, std::move(onClick), choice.name);
        }
    }
    // The lower edge of the last button plus a margin. For the drawn button that is -225 - 32.5 -
    // 25 = -282.5.
    reachBelow(last->getPositionY() - last->getContentSize().height / 2 - kFrameMargin);
}

// The small frame was drawn for three languages: it grows downwards, its top and the close button
// where they were, until the fourth button sits inside it.
void UIPopupLangSelectPage::reachBelow(float bottom) {
    engine::Node* frame = getBaseNode()->getChildByName("frame");
    if (frame == nullptr) {
        return;
    }
    const float height = frame->getContentSize().height;
    const float top = frame->getPositionY() + height / 2;
    // A frame without height cannot be scaled, and one that already reaches down far enough stays
    // as it is.
    if (height <= 0 || top - height <= bottom) {
        return;
    }
    // The top stays put while the bottom moves. A frame 400 high at y 0 has its top at 200; for a
    // bottom of -282.5 it gets a scale of 482.5 / 400, about 1.21, and its centre moves to -41.25.
    // This counts on a centred anchor and an unscaled frame.
    frame->setScaleY((top - bottom) / height);
    frame->setPositionY((top + bottom) / 2);
}

void UIPopupLangSelectPage::switchBtnCallback(engine::Ref*, int code) {
    LocaleManager& locale = LocaleManager::getInstance();
    // A copy, so the function outlives the page if the owner removes the page during the call.
    const ChangeCallback change = change_;
    if (code == locale.getLanguage()) {
        if (change) {
            change(false);
        }
        return;
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The order matters. The old sheet's name comes from the current language, so it must be read
    // before setLanguage. Removing has to come before adding, because Japanese and English share a
    // sheet: the other way round, a switch between them would end with its frames removed.
    frames.removeSpriteFramesFromFile(languageSheet(locale.getLanguage()));
    locale.setLanguage(code);
    frames.addSpriteFramesWithFile(languageSheet(code));
    if (change) {
        // Called last, so the owner finds the new language and its frames in place when it
        // rebuilds its screens.
        change(true);
    }
}
