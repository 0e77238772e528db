/*
 * Works out what is in front of the player by asking the running scene, its pages and the desktop
 * overlays, without keeping any state of its own. screenName() tests overlays before scenes and
 * pages in a fixed order, the first one shown giving the name. visibleButtons() flattens the node
 * tree in draw order and drops the buttons that something later in the list covers. fingerprint()
 * hashes both results with the board's levels and score, so two calls can be compared to see
 * whether a step had an effect.
 */
#include "desktop/ExploreScreens.h"

#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/TourInput.h"
#include "desktop/standin/DesktopJavaSide.h"
#include "desktop/standin/QuitDialog.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "pages/UIPopupReviewPage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "pages/UIPopupToppingResetPage.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/AdsManager.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "services/LocaleManager.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"
#include "ui/UIPopupPage.h"

#include "engine/core/Button.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

#include <cmath>
#include <typeinfo>

using TourInput::isShown;
using TourInput::running;

namespace ExploreScreens {

namespace {

// Looks only at the game's managers, not at the running scene, so callers that need a board on
// display test running<GameScene>() first. Null if a link of the chain is missing.
BlockPuzzleManager* board() {
    Game* hub = Game::getInstance();
    GameManager* manager = hub != nullptr ? hub->getGameManager() : nullptr;
    return manager != nullptr ? manager->getBlockPuzzleManager() : nullptr;
}

DesktopJavaSide* standIn() {
    return dynamic_cast<DesktopJavaSide*>(&CommonFunction::getInstance());
}

bool adUp() {
    DesktopJavaSide* side = standIn();
    return side != nullptr && side->ads().placeholder() != nullptr;
}

// The Java side's dialog for the back key, on the stand-in's overlay above every scene, or null.
engine::Node* quitDialog() {
    DesktopJavaSide* side = standIn();
    engine::Node* dialog =
        side != nullptr && side->overlay() != nullptr ? side->overlay()->getChildByName(QuitDialog::NAME) : nullptr;
    return isShown(dialog) ? dialog : nullptr;
}

// The cross promotion's dialog over the running scene, or null; its blocker takes every touch.
engine::Node* crossPromotion() {
    const AdsManager* ads = AdsManager::existing();
    const AdsCrossPromotion* promotion = ads != nullptr ? ads->getCrossPromotion() : nullptr;
    engine::Node* layer = promotion != nullptr && promotion->isShown() ? promotion->getLayer() : nullptr;
    // The layer has to hang directly from the running scene: one attached to another scene covers
    // nothing the player sees.
    return layer != nullptr && layer->getParent() == engine::Director::getInstance().getRunningScene() && isShown(layer)
               ? layer
               : nullptr;
}

// The food page and the dialog open over a tab, so they are tested first; the tab only names the
// screen when neither is shown. Tabs without a case of their own fall to the boxes.
std::string shopName(const UIPopupShopPage& shop) {
    if (isShown(shop.getBuyFoodPage())) {
        return "shop-buy-food";
    }
    if (isShown(shop.getDialog())) {
        return "shop-buy-dialog";
    }
    switch (shop.getTab()) {
    case GameConstant::LUNCH_MAT:
        return "shop-cloths";
    case GameConstant::TOPPING:
        return "shop-toppings";
    case GameConstant::PIECE:
        return "shop-foods";
    default:
        return "shop-boxes";
    }
}

// The first page shown wins, so a page that can lie over another must be tested before it. Each
// pointer is used right after its isShown() test, which therefore has to be false for null as
// well.
std::string titleName(const TitleScene& title) {
    if (isShown(title.getShopPage())) {
        return shopName(*title.getShopPage());
    }
    if (isShown(title.getLangSelectPage())) {
        return "language";
    }
    if (isShown(title.getMenuPage())) {
        return "menu";
    }
    if (isShown(title.getAchievementPage())) {
        return "achievement";
    }
    if (const UIPopupGameSelectPage* select = title.getGameSelectPage(); isShown(select)) {
        return select->getTab() == UIPopupGameSelectPage::CLOTH_TAB ? "game-select-cloths" : "game-select";
    }
    return "title";
}

// Two dialogs matter here: the toppings page's own, and the game scene's, which is up while a
// topping is being placed. The page's own is asked first.
std::string toppingName(const GameScene& game, const UIPopupToppingPage& toppings) {
    if (isShown(toppings.getResetPage())) {
        return "topping-reset";
    }
    if (isShown(toppings.getDialog())) {
        return "topping-dialog";
    }
    return isShown(game.getDialog()) ? "topping-place" : "topping";
}

// The board's dialogs by what they ask, as the tour names them.
std::string dialogName(const UIDialogNode& dialog) {
    // The dialog carries no kind, so its text is compared with the texts of the current language.
    // A dialog without a label compares as empty text, and any question not recognised is plain
    // "dialog".
    const std::string asked = dialog.getContentLabel() != nullptr ? dialog.getContentLabel()->getString() : "";
    const LocaleManager& texts = LocaleManager::getInstance();
    if (asked == texts.getString("TEXT_ASK_RESET")) {
        return "reset-dialog";
    }
    return asked == texts.getString("TEXT_ASK_END_GAME") ? "finish-dialog" : "dialog";
}

// The order of the tests is the rule: an earlier one hides all later ones. With an ad over the
// continue page the answer is "continue-ad", not "continue", and a visible next button gives
// "finish" even if the continue page is shown too.
std::string gameName(const GameScene& game) {
    if (adUp()) {
        return isShown(game.getContinuePage()) ? "continue-ad" : "ad";
    }
    if (isShown(game.getShopPage())) {
        return shopName(*game.getShopPage());
    }
    if (isShown(game.getReviewPage())) {
        return "review";
    }
    if (isShown(game.getAchievementPage())) {
        return "achievement";
    }
    if (isShown(game.getResultPage())) {
        return "result";
    }
    if (const UIPopupToppingPage* toppings = game.getToppingPage(); isShown(toppings)) {
        return toppingName(game, *toppings);
    }
    if (isShown(game.getNextButton())) {
        return "finish";
    }
    if (isShown(game.getContinuePage())) {
        return "continue";
    }
    if (isShown(game.getBuyFoodPage())) {
        return "buy-food";
    }
    if (isShown(game.getFoodSelectPage())) {
        return "food-select";
    }
    if (isShown(game.getRecipePanel())) {
        return "recipe";
    }
    if (isShown(game.getMenuPage())) {
        return "game-menu";
    }
    if (const UIDialogNode* dialog = game.getDialog(); isShown(dialog)) {
        return dialogName(*dialog);
    }
    if (isShown(game.getTutorialSprite())) {
        return "tutorial";
    }
    const BlockPuzzleManager* puzzle = board();
    // Reached when no page, dialog or tutorial is up: a board that has already ended is then still
    // between its last move and the next page.
    return puzzle != nullptr && puzzle->getGameStatus() == GameConstant::END ? "finish-animation" : "game";
}

// The scene's widgets in the order the touch dispatcher asks them, last first: the draw order,
// children below zero before their parent.
void inTouchOrder(engine::Node* node, std::vector<engine::Widget*>& widgets) {
    // Relies on the children being sorted by local z-order, since the first loop stops at the
    // first child that is not negative. For children at -1, 0 and 2 the list gets the subtree at
    // -1, then the node itself, then those at 0 and 2.
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        inTouchOrder(children[index], widgets);
    }
    // The root of a tree has no parent and is left out, though its children are still walked.
    if (auto* widget = dynamic_cast<engine::Widget*>(node); widget != nullptr && node->getParent() != nullptr) {
        widgets.push_back(widget);
    }
    for (; index < children.size(); ++index) {
        inTouchOrder(children[index], widgets);
    }
}

// Exclusive-or, then multiply, as in FNV-1a: each step builds on the hash so far, so the order in
// which values are mixed in matters.
uint64_t mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 0x100000001b3ULL;
}

uint64_t mix(uint64_t hash, const std::string& text) {
    for (const char c : text) {
        hash = mix(hash, static_cast<unsigned char>(c));
    }
    // The closing 0xff marks where a text ends, so "ab" followed by "c" is not mixed like "a"
    // followed by "bc". The byte does not occur in valid UTF-8.
    return mix(hash, 0xff);
}

} // namespace

std::string screenName() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return "none";
    }
    // The quit dialog lies on an overlay above every scene and the cross promotion over the
    // running one, so both must be asked before the scene's own screens.
    if (quitDialog() != nullptr) {
        return "quit-dialog";
    }
    if (crossPromotion() != nullptr) {
        return "cross-promotion";
    }
    if (running<SplashScene>() != nullptr) {
        return "splash";
    }
    if (running<LoadingScene>() != nullptr) {
        return "loading";
    }
    if (const TitleScene* title = running<TitleScene>()) {
        return adUp() ? "ad" : titleName(*title);
    }
    if (const GameScene* game = running<GameScene>()) {
        return gameName(*game);
    }
    // Scenes without a name here get the type's name as the compiler spells it, so it can differ
    // between toolchains.
    return typeid(*scene).name();
}

std::vector<VisibleButton> visibleButtons() {
    std::vector<VisibleButton> buttons;
    const auto add = [&buttons](const engine::Widget& widget) {
        const engine::Size size = widget.getContentSize();
        std::string name = widget.getName();
        if (name.empty() && widget.getParent() != nullptr) {
            name = widget.getParent()->getName();
        }
        buttons.push_back(
            {&widget, widget.convertToWorldSpace({size.width / 2, size.height / 2}), name.empty() ? "unnamed" : name});
    };
    // The dialog swallows every touch while it is up: its buttons are the only ones a tap reaches.
    if (engine::Node* dialog = quitDialog()) {
        for (const char* name : {"stay", "quit"}) {
            // A name that is not found, or a node that is not a widget, ends up as null and is
            // skipped, so the dialog may offer fewer than two buttons.
            if (auto* widget = dynamic_cast<engine::Widget*>(TourInput::findNamed(dialog, name)); isShown(widget)) {
                add(*widget);
            }
        }
        return buttons;
    }
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return buttons;
    }
    std::vector<engine::Widget*> widgets;
    inTouchOrder(scene, widgets);
    engine::Director& director = engine::Director::getInstance();
    const engine::Rect screen{director.getVisibleOrigin(), director.getVisibleSize()};
    // Every widget stays in the list, not just buttons, because a plain widget can block a button
    // too. Of three widgets, the one at index 0 is checked against 1 and 2, and the last one
    // against none.
    for (size_t i = 0; i < widgets.size(); ++i) {
        auto* button = dynamic_cast<engine::Button*>(widgets[i]);
        if (button == nullptr || !isShown(button)) {
            continue;
        }
        const engine::Size size = button->getContentSize();
        const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        // A finger reaches it: on the screen, not cut off by a list, and no widget drawn above
        // (a page's backdrop, a dialog's blocker) takes the touch first.
        if (!screen.containsPoint(centre) || !button->isTouchable(centre)) {
            continue;
        }
        bool covered = false;
        // Only the button's centre is tested: one covered at an edge still counts as reachable,
        // one covered at the centre does not. The search stops at the first widget that takes the
        // touch.
        for (size_t above = i + 1; above < widgets.size() && !covered; ++above) {
            covered = widgets[above]->isTouchable(centre);
        }
        if (!covered) {
            add(*button);
        }
    }
    return buttons;
}

std::vector<int> boardLevels() {
    // The scene is tested first because the manager may have a board while another scene runs; its
    // levels are not on display then.
    const BlockPuzzleManager* puzzle = running<GameScene>() != nullptr ? board() : nullptr;
    if (puzzle == nullptr) {
        return {};
    }
    const BlockPuzzleManager::LevelGrid grid = puzzle->getLevelGrid();
    return {grid.begin(), grid.end()};
}

uint64_t fingerprint() {
    uint64_t hash = mix(0xcbf29ce484222325ULL, screenName());
    for (const VisibleButton& button : visibleButtons()) {
        hash = mix(hash, button.name);
        // Rounding to whole units keeps tiny shifts of a button from changing the hash: 100.2 and
        // 100.4 both give 100.
        hash = mix(hash, static_cast<uint64_t>(std::lround(button.centre.x)));
        hash = mix(hash, static_cast<uint64_t>(std::lround(button.centre.y)));
    }
    for (const int level : boardLevels()) {
        hash = mix(hash, static_cast<uint64_t>(level));
    }
    // Unlike boardLevels(), this does not ask for a game scene: the score counts whenever the
    // manager has a board.
    if (const BlockPuzzleManager* puzzle = board()) {
        hash = mix(hash, static_cast<uint64_t>(puzzle->getScore()));
    }
    // The screen name alone can miss an ad, since the quit dialog and the cross promotion are
    // named before it.
    return mix(hash, adUp() ? 1 : 0);
}

int pieceCount() {
    const BlockPuzzleManager* puzzle = running<GameScene>() != nullptr ? board() : nullptr;
    return puzzle != nullptr ? puzzle->getPieceCount() : 0;
}

std::vector<int> movableDirections() {
    BlockPuzzleManager* puzzle = running<GameScene>() != nullptr ? board() : nullptr;
    std::vector<int> directions;
    if (puzzle == nullptr) {
        return directions;
    }
    for (const GameConstant::MoveDirection direction :
         {GameConstant::LEFT, GameConstant::DOWN, GameConstant::RIGHT, GameConstant::UP}) {
        // The four directions are asked of the same board one after another, so the list is right
        // only while move() with true leaves that board unchanged.
        if (puzzle->move(direction, true)) {
            directions.push_back(direction);
        }
    }
    return directions;
}

// On false, centre keeps the value the caller gave it.
bool boardCentre(engine::Vec2& centre) {
    const GameScene* game = running<GameScene>();
    if (game == nullptr) {
        return false;
    }
    centre = game->getBoardPosition();
    return true;
}

bool atTitle() {
    return running<TitleScene>() != nullptr;
}

// Both conditions are needed: a kept game alone says nothing about the scene, and the loading
// scene also runs without one.
bool resumingAKeptGame() {
    Game* hub = Game::getInstance();
    const GameManager* manager = hub != nullptr ? hub->getGameManager() : nullptr;
    return running<LoadingScene>() != nullptr && manager != nullptr && manager->getKeptGame() != nullptr;
}

// NONE is excluded along with END, so a scene whose board has not started yet is not in play
// either.
bool boardInPlay() {
    const BlockPuzzleManager* puzzle = running<GameScene>() != nullptr ? board() : nullptr;
    return puzzle != nullptr && puzzle->getGameStatus() != GameConstant::END &&
           puzzle->getGameStatus() != GameConstant::NONE;
}

} // namespace ExploreScreens
