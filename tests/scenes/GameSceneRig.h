#pragma once

#include "app/HubSandbox.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupToppingPage.h"
#include "platform/AdsManager.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "services/LanguageCode.h"
#include "ui/NoticeLayer.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The hub with its fakes and recording seams, the board and notice views the app installs,
// the drawn art pack's sheets loaded as the splash scene loads them (the language's sheet included),
// and sounds recorded. start() runs a game scene as the first scene and waits out its opening.
class GameSceneRig {
public:
    static constexpr double OPENING_SECONDS = 1.0;

    explicit GameSceneRig(int language = ENGLISH) : sandbox_() {
        engine::FileUtils::getInstance().setResourceRoots(
            {rig().tempDir(), KOBARU_ART_PACK_DIR, KOBARU_SOURCE_DIR "/assets"});
        auto recording = std::make_unique<engine::HeadlessAudioEngine>();
        audio_ = recording.get();
        engine::AudioEngine::install(std::move(recording));
        sandbox_.deviceLanguage = language;
        LocaleManager::setDeviceLanguageSource([language] { return language; });
        Game::setBoardViewFactory(UIBlockPuzzleNode::factory());
        Game::setNoticeViewFactory(NoticeLayer::factory());
        loadSheets(language);
        sandbox_.hub();
    }

    static void loadSheets(int language) {
        for (const char* sheet :
             {"food-1", "lunch_box-1", "food-2", "lunch_box-2", "lunch_mat-1", "lunch_mat-2", "lunch_mat-3",
              "lunch_mat-4", "topping", "ui_game_bg", "ui_game", "ui_loading", "ui_main", "ui_top"}) {
            addSheet(sheet);
        }
        addSheet(language == CHINESE_SIMPLIFIED ? "lang_sh" : language == CHINESE_TRADITIONAL ? "lang_zh" : "lang_ja");
    }

    GameScene* start() {
        scene_ = GameScene::create();
        rig().runScene(scene_);
        rig().advance(OPENING_SECONDS);
        return scene_;
    }

    SceneRig& rig() { return sandbox_.rig(); }
    HubSandbox& sandbox() { return sandbox_; }
    GameManager& manager() { return *sandbox_.hub().getGameManager(); }
    BlockPuzzleManager& board() { return *manager().getBlockPuzzleManager(); }
    GameScene* scene() { return dynamic_cast<GameScene*>(sandbox_.rig().scene()); }
    const engine::HeadlessAudioEngine& audio() const { return *audio_; }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapNode(const engine::Node* node) { rig().tap(centreOf(node)); }
    void key(engine::KeyCode code) { rig().pressKey(code); }

    // Frames until the board view is idle.
    void settle() {
        for (int frame = 0; frame < 600 && board().isMovingPiece(); ++frame) {
            rig().step();
        }
        rig().step();
    }
    // The first of left, down, right, up that moves, pressed as a key; false when none does.
    bool swipeAny() {
        for (const auto& [direction, code] : {std::pair{GameConstant::LEFT, engine::KeyCode::ArrowLeft},
                                              {GameConstant::DOWN, engine::KeyCode::ArrowDown},
                                              {GameConstant::RIGHT, engine::KeyCode::ArrowRight},
                                              {GameConstant::UP, engine::KeyCode::ArrowUp}}) {
            if (board().move(direction, true)) {
                key(code);
                settle();
                return true;
            }
        }
        return false;
    }
    // Key swipes until the board reports the game over; the number of swipes.
    int playUntilOver() {
        int swipes = 0;
        while (!manager().isEndGame() && swipes < 3000 && swipeAny()) {
            ++swipes;
        }
        return swipes;
    }

    // Until no notice banner hangs over the buttons any more.
    void waitForBanners() {
        for (int wait = 0; wait < 60 && (manager().isShowingNotice() || manager().getQueuedNoticeCount() > 0); ++wait) {
            rig().advance(0.5);
        }
        rig().advance(0.5);
    }
    // From play to the result page by the buttons: finish, no topping, complete, next.
    void finishByButtons() {
        waitForBanners();
        GameScene* game = scene();
        tapNode(game->getFinishButton());
        rig().advance(0.35);
        tapNode(game->getDialog()->getConfirmButton());
        rig().advance(2.2 + 0.35);
        UIPopupToppingPage* toppings = game->getToppingPage();
        tapNode(toppings->getCompleteButton());
        rig().advance(0.35);
        tapNode(toppings->getDialog()->getConfirmButton());
        rig().advance(5.5);
        if (game->getReviewPage() != nullptr) {
            game->reviewCloseBtnCallback(nullptr); // the review page's close button
            ++reviewPagesClosed_;
            rig().advance(0.35);
        }
        tapNode(game->getNextButton());
        rig().advance(1.5 + 0.35);
    }

    // Review pages finishByButtons() found open and closed.
    int reviewPagesClosed() const { return reviewPagesClosed_; }

    // The continue page's continue: its ad (a forced interstitial, as no video is ready here) plays and
    // closes, and play goes on once the shuffled board is idle.
    void continueAfterTheAd() {
        UIPopupGameOverContinuePage* page = scene()->getContinuePage();
        ASSERT_NE(page, nullptr) << "no continue is offered";
        page->continueBtnCallback(nullptr);
        AdsInterstitialListener* ad = AdsManager::getInstance().getAdsInterstitialListener();
        ASSERT_NE(ad, nullptr) << "the page waits for its ad";
        ad->onAdsInterstitialClosed();
        rig().advance(UIPopupGameOverContinuePage::CONTINUE_DELAY_SECONDS + 0.05);
        settle();
    }

    // The result page's retry, the loading scene's wait and its start: the next game scene, opened.
    GameScene* playAgain() {
        tapNode(scene()->getResultPage()->getRetryButton());
        rig().advance(GameScene::LEAVE_FADE_SECONDS + 0.05);
        auto* loading = dynamic_cast<LoadingScene*>(rig().scene());
        EXPECT_NE(loading, nullptr) << "the retry goes through the loading scene";
        if (loading == nullptr) {
            return nullptr;
        }
        rig().advance(LoadingScene::WAIT_SECONDS + 0.1);
        tapNode(loading->getStartButton());
        rig().advance(LoadingScene::FADE_SECONDS + 0.05 + OPENING_SECONDS);
        return scene();
    }

private:
    static void addSheet(const std::string& name) {
        const std::string plist = "Game/plist/" + name + ".plist";
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist)) << plist;
    }

    HubSandbox sandbox_;
    int reviewPagesClosed_ = 0;
    engine::HeadlessAudioEngine* audio_ = nullptr;
    GameScene* scene_ = nullptr;
};
