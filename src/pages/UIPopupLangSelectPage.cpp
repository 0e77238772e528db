#include "pages/UIPopupLangSelectPage.h"

#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "ui/SmartButton.h"

#include "engine/core/SpriteFrameCache.h"

using PageStyle::kContentZ;
using PageStyle::kTitleZ;

UIPopupLangSelectPage* UIPopupLangSelectPage::create(Callback close, ChangeCallback change) {
    auto* page = engine::createAutoreleased<UIPopupLangSelectPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(change));
        page->hide(false);
    }
    return page;
}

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
    const struct {
        const char* image;
        int code;
        float below;
        const char* name;
    } choices[] = {{"btn_jp_off.png", JAPANESE, 100, "japanese"},
                   {"btn_simple.png", CHINESE_SIMPLIFIED, 175, "simplified"},
                   {"btn_original.png", CHINESE_TRADITIONAL, 250, "traditional"}};
    for (const auto& choice : choices) {
        const int code = choice.code;
        PageParts::addButton(
            base, choice.image, caption - engine::Vec2{0, choice.below}, kContentZ,
            [this, code](engine::Ref* sender) { switchBtnCallback(sender, code); }, choice.name);
    }
}

void UIPopupLangSelectPage::switchBtnCallback(engine::Ref*, int code) {
    LocaleManager& locale = LocaleManager::getInstance();
    const ChangeCallback change = change_;
    if (code == locale.getLanguage()) {
        if (change) {
            change(false);
        }
        return;
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile(languageSheet(locale.getLanguage()));
    locale.setLanguage(code);
    frames.addSpriteFramesWithFile(languageSheet(code));
    if (change) {
        change(true);
    }
}
