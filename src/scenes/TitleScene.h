#pragma once

#include "model/GameConstant.h"

#include "engine/core/Scene.h"

#include <memory>

namespace engine {
class Button;
class Ref;
class Sprite;
} // namespace engine
class Game;
class GameManager;
class HeaderPages;
class SmartButton;
class UIHeaderNode;
class UIPopupGameSelectPage;
class UICustomPage;
class UIPopupAchievementPage;
class UIPopupLangSelectPage;
class UIPopupMenuPage;
class UIPopupShopPage;

// The home screen. Two views:
//   title view  the logo, the wiped-in title text and three hopping foods; a tap anywhere (a
//               full-screen transparent button) switches to the box view
//   box view    the header slides up, the chosen cloth rises and the lunch box fades in, then the
//               game select page opens; "play" goes to the loading scene, closing it goes back
// The game select page's and the menu's shop buttons open the shop; the header opens the menu and the
// achievements (HeaderPages keeps the shop and achievement pages). A language change rebuilds the
// scene at once.
class TitleScene : public engine::Scene {
public:
    static constexpr const char* MUSIC = "sounds/NSR-468-18.mp3";
    static constexpr const char* TAP_AREA_IMAGE = "Game/bg/bg_white.png";
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr float PAGE_SECONDS = 0.3f;
    static constexpr float HEADER_RISE = 150.0f;
    static constexpr float BOX_RISE = 100.0f;
    static constexpr int BANNER_ID = 0;
    static constexpr int HEADER_Z = 2005;
    static constexpr int GROUP_Z = 2000;
    static constexpr int TAP_AREA_Z = 3000;
    static constexpr int PAGE_Z = 3010;
    static constexpr int SHOP_Z = 3015;

    static TitleScene* create();
    ~TitleScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    void showStartAnimation();
    void hideStartAnimation();
    void showSelectPage();
    void changeLunchBoxImg(int index);

    void gameSelectBtnCallback(engine::Ref* sender);
    void gameSelectCloseBtnCallback(engine::Ref* sender);
    void gameSelectPlayBtnCallback(engine::Ref* sender);
    void gameSelectBoxBtnCallback(int index);
    void gameSelectMatBtnCallback(int index);
    void headerMenuBtnCallback(engine::Ref* sender);
    void headerAchievementBtnCallback(engine::Ref* sender);
    void menuCloseBtnCallback(engine::Ref* sender);
    void menuBuyBtnCallback(engine::Ref* sender);
    void menuSoundBtnCallback(engine::Ref* sender);
    void menuOsusumeBtnCallback(engine::Ref* sender);
    void menuShareBtnCallback(engine::Ref* sender);
    void menuLangBtnCallback(engine::Ref* sender);
    void langSelectCloseCallback(engine::Ref* sender);
    // A null sender only closes the language page; otherwise the texts are reloaded and the title is
    // built again, without a transition.
    void langSelectChangeCallback(engine::Ref* sender);
    void achievementCloseBtnCallback(engine::Ref* sender);
    void achievementReceiveBtnCallback(int index);
    void shopCloseBtnCallback(engine::Ref* sender);
    void shopBuyBtnCallback(GameConstant::ItemType type, int index);
    void onBackKey();

    UIHeaderNode* getHeader() const { return header_; }
    UIPopupGameSelectPage* getGameSelectPage() const { return gameSelectPage_; }
    UIPopupShopPage* getShopPage() const;
    UIPopupMenuPage* getMenuPage() const { return menuPage_; }
    UIPopupLangSelectPage* getLangSelectPage() const { return langSelectPage_; }
    UIPopupAchievementPage* getAchievementPage() const;
    engine::Node* getTitleGroup() const { return titleGroup_; }
    engine::Node* getBoxGroup() const { return boxGroup_; }
    engine::Button* getDummyButton() const { return dummyButton_; }
    SmartButton* getStartButton() const { return startButton_; }
    engine::Sprite* getCloth() const { return cloth_; }
    engine::Sprite* getBoxBase() const { return boxBase_; }
    engine::Sprite* getBoxCover() const { return boxCover_; }
    engine::Sprite* getBoxSide() const { return boxSide_; }
    engine::Sprite* getBoxSideBack() const { return boxSideBack_; }

private:
    void buildTitleGroup();
    void buildLunchGroup();
    void addAnimatedTitle(engine::Vec2 position);
    void addHoppingFood(const char* frame, engine::Vec2 position, double before, double after);
    void setClothFrame(int index);
    void openPage(UICustomPage* page, int zOrder);
    // Closes the page if it is open and forgets it; a closed page removes itself.
    template <typename Page> void closePage(Page*& page) {
        if (page != nullptr) {
            page->hideToTop(true, PAGE_SECONDS);
            page = nullptr;
        }
    }

    Game* game_ = nullptr;
    GameManager* gameManager_ = nullptr;
    UIHeaderNode* header_ = nullptr;
    // Each is forgotten the moment it is closed; a closed page removes itself.
    UIPopupGameSelectPage* gameSelectPage_ = nullptr;
    UIPopupMenuPage* menuPage_ = nullptr;
    UIPopupLangSelectPage* langSelectPage_ = nullptr;
    std::unique_ptr<HeaderPages> headerPages_;
    engine::Node* titleGroup_ = nullptr;
    engine::Node* lunchGroup_ = nullptr;
    engine::Node* boxGroup_ = nullptr;
    engine::Button* dummyButton_ = nullptr;
    SmartButton* startButton_ = nullptr;
    engine::Sprite* cloth_ = nullptr;
    engine::Sprite* boxBase_ = nullptr;
    engine::Sprite* boxCover_ = nullptr;
    engine::Sprite* boxSide_ = nullptr;
    engine::Sprite* boxSideBack_ = nullptr;
};
