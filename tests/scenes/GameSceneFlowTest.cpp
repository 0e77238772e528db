#include "scenes/GameSceneRig.h"

#include "model/ModelSandbox.h"
#include "model/ShopManager.h"
#include "pages/PageSlots.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupShopPage.h"
#include "services/AudioManager.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Button.h"

using namespace GameConstant;

namespace {

// A stand-in for a page built elsewhere: the frame only, with its callbacks kept for the test to call.
class RecordedPage : public UIPopupPage {
public:
    static RecordedPage* create(std::vector<Callback> callbacks) {
        auto* page = engine::createAutoreleased<RecordedPage>();
        page->setupPopupNode(UIPopupConstant::SMALL);
        page->callbacks = std::move(callbacks);
        page->hide(false);
        return page;
    }
    std::vector<Callback> callbacks;
};

class GameSceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        PageSlots::setContinuePage([this](PageSlots::Callback close, PageSlots::Callback confirm) {
            ++continueOffers;
            continuePage = RecordedPage::create({close, confirm});
            return continuePage;
        });
        PageSlots::setReviewPage([this](PageSlots::Callback close, PageSlots::Callback rate, PageSlots::Callback mail) {
            ++reviewPrompts;
            return RecordedPage::create({close, rate, mail});
        });
        scene = game.start();
        game.settle();
        game.waitForBanners();
    }

    GameSceneRig game;
    GameScene* scene = nullptr;
    RecordedPage* continuePage = nullptr;
    int continueOffers = 0;
    int reviewPrompts = 0;
};

} // namespace

TEST_F(GameSceneFlow, TheFirstGameOverOffersAContinueAndTheSecondGoesToTheToppings) {
    game.playUntilOver();
    ASSERT_EQ(continueOffers, 1);
    EXPECT_EQ(scene->getContinuePage(), continuePage);
    game.rig().advance(0.35);
    continuePage->callbacks[1](nullptr); // the video was watched
    game.settle();
    EXPECT_FALSE(game.manager().isEndGame()) << "the board was shuffled and play goes on";
    game.playUntilOver();
    EXPECT_EQ(continueOffers, 1);
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

TEST_F(GameSceneFlow, FinishingNeverOffersAContinueAndResettingOffersOneAgain) {
    game.playUntilOver();
    game.rig().advance(0.35);
    continuePage->callbacks[1](nullptr);
    game.settle();
    game.tapNode(scene->getResetButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    game.settle();
    EXPECT_EQ(scene->getGameOverCount(), 0);
    EXPECT_EQ(game.manager().getCurrScore(), 0);
    EXPECT_FLOAT_EQ(scene->getHeader()->getShownScore(), 0);
    EXPECT_EQ(game.board().getPieceCount(), 2);
    game.playUntilOver();
    EXPECT_EQ(continueOffers, 2) << "a reset game offers a continue again";
    continuePage->callbacks[0](nullptr); // give up
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

TEST_F(GameSceneFlow, TheFinishDialogGoesStraightToTheToppings) {
    game.tapNode(scene->getFinishButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    EXPECT_EQ(continueOffers, 0);
    EXPECT_TRUE(game.manager().isEndGame());
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

TEST_F(GameSceneFlow, TheDialogsCancelPathsChangeNothing) {
    game.key(engine::KeyCode::ArrowLeft);
    game.key(engine::KeyCode::ArrowDown);
    game.settle();
    game.waitForBanners();
    const auto stored = ModelSandbox::storedEntries();
    const auto levels = game.board().getLevelGrid();
    for (SmartButton* button : {scene->getResetButton(), scene->getFinishButton()}) {
        game.tapNode(button);
        game.rig().advance(0.35);
        ASSERT_NE(scene->getDialog(), nullptr);
        EXPECT_FALSE(scene->getBoardView()->isRestAnimationEnabled());
        game.tapNode(scene->getDialog()->getCancelButton());
        EXPECT_EQ(scene->getDialog(), nullptr);
        EXPECT_TRUE(scene->getBoardView()->isRestAnimationEnabled());
        game.rig().advance(0.35);
    }
    EXPECT_EQ(game.board().getLevelGrid(), levels);
    EXPECT_FALSE(game.manager().isEndGame());
    EXPECT_EQ(ModelSandbox::storedEntries(), stored);
}

TEST_F(GameSceneFlow, PeekingAtTheBoxAndSharingHideTheResultPageUntilATapOrTheShareEnds) {
    game.finishByButtons();
    UIPopupGameResultPage* result = scene->getResultPage();
    ASSERT_NE(result, nullptr);
    game.rig().advance(1.0);
    const engine::Node* close = game.rig().findIf(
        [](const engine::Node& node) {
            const auto* button = dynamic_cast<const engine::Button*>(&node);
            return button != nullptr && button->getCurrentImage() != nullptr &&
                   button->getCurrentImage()->getName() == UIPopupPage::CLOSE_IMAGE;
        },
        result);
    ASSERT_NE(close, nullptr);
    game.tapNode(close);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(scene->getHeader()->isVisible());
    game.rig().tap({320, 300});
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(scene->getHeader()->isVisible());

    // Without a renderer the capture ends at once; the page comes back when it has.
    game.tapNode(result->getShareButton());
    game.sandbox().runPending();
    game.rig().advance(0.1);
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(scene->getHeader()->isVisible());
}

TEST_F(GameSceneFlow, EveryThirdFinishedGameShowsAnInterstitialAndTheThirdAsksForAReview) {
    std::vector<int> interstitialGames;
    for (int game_ = 1; game_ <= 10; ++game_) {
        const size_t before = game.sandbox().logged("shell.showInterstitialAdmob").size();
        game.finishByButtons();
        game.rig().advance(0.9);
        if (game.sandbox().logged("shell.showInterstitialAdmob").size() > before) {
            interstitialGames.push_back(game_);
        }
        EXPECT_EQ(reviewPrompts, game_ >= 3 ? 1 : 0) << "game " << game_;
        game.tapNode(game.scene()->getResultPage()->getRetryButton());
        game.rig().advance(0.4 + GameSceneRig::OPENING_SECONDS);
        scene = game.scene();
    }
    EXPECT_EQ(interstitialGames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(game.manager().getGameEndCount(), 10);
}

TEST_F(GameSceneFlow, APausedInterstitialIsNotShownAndAJapaneseDeviceGetsTheOtherNetwork) {
    for (int finished = 0; finished < 2; ++finished) {
        game.finishByButtons();
        game.rig().advance(0.9);
        game.tapNode(game.scene()->getResultPage()->getRetryButton());
        game.rig().advance(0.4 + GameSceneRig::OPENING_SECONDS);
    }
    game.sandbox().interstitialPaused = true;
    game.finishByButtons();
    game.rig().advance(0.9);
    EXPECT_TRUE(game.sandbox().logged("shell.showInterstitial").empty());
    game.sandbox().interstitialPaused = false;
    game.sandbox().deviceLanguage = JAPANESE;
    game.scene()->showIntersitialAds();
    EXPECT_EQ(game.sandbox().logged("shell.showInterstitial"),
              std::vector<std::string>{"shell.showInterstitialImobile(not forced)"});
}

TEST_F(GameSceneFlow, TheHeaderOpensTheGameMenuWhoseSoundButtonSwitchesTheSound) {
    game.tapNode(scene->getHeader()->getMenuButton());
    game.rig().advance(0.4);
    ASSERT_NE(scene->getMenuPage(), nullptr);
    ASSERT_TRUE(AudioManager::getInstance().getAudio());
    // The game menu's sound button stands 125 to the right of the page's centre.
    game.rig().tap({Game::SCREEN_CENTER.x + 125, Game::SCREEN_CENTER.y});
    EXPECT_FALSE(AudioManager::getInstance().getAudio());
    game.rig().tap({Game::SCREEN_CENTER.x + 125, Game::SCREEN_CENTER.y});
    EXPECT_TRUE(AudioManager::getInstance().getAudio());

    game.rig().pressKey(engine::KeyCode::Back);
    EXPECT_EQ(game.rig().director().getRunningScene(), scene) << "the back key never leaves the scene";
}

TEST_F(GameSceneFlow, TheHeadersAchievementButtonOpensTheAchievementPageAboveTheHeader) {
    game.tapNode(scene->getHeader()->getAchievementButton());
    game.rig().advance(0.4);
    ASSERT_NE(scene->getAchievementPage(), nullptr);
    EXPECT_EQ(scene->getAchievementPage()->getLocalZOrder(), scene->getHeader()->getLocalZOrder() + 10);
}

TEST_F(GameSceneFlow, TheMenusShopBuysWithThePointsAndClosingRefreshesTheMenu) {
    game.manager().addCoin(5000);
    game.tapNode(scene->getHeader()->getMenuButton());
    game.rig().advance(0.4);
    ASSERT_NE(scene->getMenuPage(), nullptr);
    scene->menuBuyBtnCallback(nullptr);
    ASSERT_NE(scene->getShopPage(), nullptr);
    EXPECT_EQ(scene->getShopPage()->getLocalZOrder(), GameScene::PAGE_Z);
    const int before = game.manager().getCoin();
    scene->shopBuyBtnCallback(GameConstant::LUNCH_BOX, 1);
    EXPECT_TRUE(game.manager().getShopManager()->hasBoughtLunchBox(1));
    EXPECT_EQ(game.manager().getCoin(), before - GAME_LUNCH_BOX_PRICE_ARRAY[1]);
    scene->shopCloseBtnCallback(nullptr);
    EXPECT_EQ(scene->getShopPage(), nullptr);
    EXPECT_NE(scene->getMenuPage(), nullptr) << "the menu stays under the shop";
}
