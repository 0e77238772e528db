/*
 * Drives a running game scene with taps, keys and advanced time, and checks which page, dialog or
 * advertisement follows. The shared fixture hands over a settled scene; a test then triggers
 * something, moves the clock past the animation or delay, and reads the outcome from the scene,
 * the manager or the sandbox's log. Where a test needs other stored values, it saves them and
 * reloads the manager before the scene starts. One parameterised suite repeats the same end of
 * game under different popups, using a board that is a single move from being stuck.
 */
#include "scenes/GameSceneRig.h"

#include "model/ModelSandbox.h"
#include "model/ShopManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupShopPage.h"
#include "platform/AdsManager.h"
#include "services/AudioManager.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Button.h"
#include "engine/core/UrlOpener.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace GameConstant;

namespace {

// Owns the rig and remembers the scene it started. The pointer belongs to one game only: a test
// that plays another takes the new scene from playAgain() or asks game.scene().
class GameSceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before start(), so that the scene opens on an ordinary game instead of the
        // tutorial.
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        scene = game.start();
        game.settle();
        game.waitForBanners();
    }

    GameSceneRig game;
    GameScene* scene = nullptr;
};

} // namespace

TEST_F(GameSceneFlow, TheFirstGameOverOffersAContinueAndTheSecondGoesToTheToppings) {
    game.playUntilOver();
    ASSERT_NE(scene->getContinuePage(), nullptr);
    game.rig().advance(0.35);
    // Uses up the single continue of this game, which is what makes the second game over below go
    // on to the toppings.
    game.continueAfterTheAd();
    EXPECT_EQ(scene->getContinuePage(), nullptr);
    EXPECT_FALSE(game.manager().isEndGame()) << "the board was shuffled and play goes on";
    game.playUntilOver();
    EXPECT_EQ(scene->getContinuePage(), nullptr) << "one continue a game";
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

// Spends the continue first and resets afterwards, so the offer that follows can only come from
// the reset having cleared the count of game overs. Giving up on that second offer must then lead
// to the toppings, just as finishing does.
TEST_F(GameSceneFlow, FinishingNeverOffersAContinueAndResettingOffersOneAgain) {
    game.playUntilOver();
    game.rig().advance(0.35);
    game.continueAfterTheAd();
    game.tapNode(scene->getResetButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    game.settle();
    EXPECT_EQ(scene->getGameOverCount(), 0);
    EXPECT_EQ(game.manager().getCurrScore(), 0);
    // The header keeps its own shown score beside the manager's, so both have to return to zero.
    EXPECT_FLOAT_EQ(scene->getHeader()->getShownScore(), 0);
    // Two pieces are what a new game opens with; more would mean that the old board survived the
    // reset.
    EXPECT_EQ(game.board().getPieceCount(), 2);
    game.playUntilOver();
    ASSERT_NE(scene->getContinuePage(), nullptr) << "a reset game offers a continue again";
    scene->getContinuePage()->endGameBtnCallback(nullptr); // give up
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

TEST_F(GameSceneFlow, TheFinishDialogGoesStraightToTheToppings) {
    game.tapNode(scene->getFinishButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    // Checked at once after the confirm, and the toppings are checked 2.6 s later: a finish the
    // player chose himself skips the continue offer although it was still unused.
    EXPECT_EQ(scene->getContinuePage(), nullptr);
    EXPECT_TRUE(game.manager().isEndGame());
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

// The header slides away under the toppings: a page opened from it on the way would lie under the
// topping page, its close button covered.
TEST_F(GameSceneFlow, TheLeavingHeaderOpensNoPageUnderTheToppings) {
    game.tapNode(scene->getFinishButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    // At once, while the board fades and while the header slides.
    for (const double wait : {0.1, 0.9, 0.9}) {
        // The waits add up, so the taps come about 0.1, 1.0 and 1.9 seconds after the confirm.
        // With the last 1.5 seconds the total is 3.4, well past the 2.6 after which the other
        // tests expect the topping page.
        game.rig().advance(wait);
        game.tapNode(scene->getHeader()->getAchievementButton());
        game.tapNode(scene->getHeader()->getMenuButton());
    }
    game.rig().advance(1.5);
    ASSERT_NE(scene->getToppingPage(), nullptr);
    EXPECT_EQ(scene->getAchievementPage(), nullptr);
    EXPECT_EQ(scene->getMenuPage(), nullptr);
}

TEST_F(GameSceneFlow, TheDialogsCancelPathsChangeNothing) {
    // Two moves first, so that the snapshots below describe a game in progress and not just the
    // opening board.
    game.key(engine::KeyCode::ArrowLeft);
    game.key(engine::KeyCode::ArrowDown);
    game.settle();
    game.waitForBanners();
    // Both snapshots are taken only after the moves and banners have settled; a late write or
    // slide would otherwise look like a change made by the dialogs.
    const auto stored = ModelSandbox::storedEntries();
    const auto levels = game.board().getLevelGrid();
    for (SmartButton* button : {scene->getResetButton(), scene->getFinishButton()}) {
        game.tapNode(button);
        game.rig().advance(0.35);
        ASSERT_NE(scene->getDialog(), nullptr);
        // The pieces' rest animation stops while a dialog is up and has to be switched on again by
        // the cancel path, not only by the confirm.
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
    // The close button is recognised by its picture. The cast gives null for nodes that are no
    // buttons, and a button may have no current image, so both are tested before the name is read.
    const engine::Node* close = game.rig().findIf(
        [](const engine::Node& node) {
            const auto* button = dynamic_cast<const engine::Button*>(&node);
            return button != nullptr && button->getCurrentImage() != nullptr &&
                   button->getCurrentImage()->getName() == UIPopupPage::CLOSE_IMAGE;
        },
        result);
    ASSERT_NE(close, nullptr);
    game.tapNode(close);
    // The page is only hidden, not removed: the same pointer is used again below, after the tap
    // has brought it and the header back.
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
        // The log keeps growing over the ten games, so a game counts as having shown an
        // interstitial when the number of entries rose during it.
        const size_t before = game.sandbox().logged("bridge.showAdmobInterstitial").size();
        game.finishByButtons();
        // Must outlast the longer delay that a new best score brings. With no points scored, 0
        // over a stored 0 counts as a new best, and such a game shows its interstitial later than
        // others.
        game.rig().advance(0.9);
        if (game.sandbox().logged("bridge.showAdmobInterstitial").size() > before) {
            interstitialGames.push_back(game_);
        }
        // The count reaches 1 in game 3 and stays there through game 10, so the review page is
        // asked for once and not again in games 6 and 9.
        EXPECT_EQ(game.reviewPagesClosed(), game_ >= 3 ? 1 : 0) << "game " << game_;
        scene = game.playAgain();
    }
    EXPECT_EQ(interstitialGames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(game.manager().getGameEndCount(), 10);
}

TEST_F(GameSceneFlow, APausedInterstitialIsNotShownAndAJapaneseDeviceGetsTheOtherNetwork) {
    // Two complete games bring the count to the point where the next end, the third, is due to
    // show an interstitial.
    for (int finished = 0; finished < 2; ++finished) {
        game.finishByButtons();
        game.rig().advance(0.9);
        game.playAgain();
    }
    // Away on a screen the game itself opened (a store page) while the game ends.
    AdsManager& ads = AdsManager::getInstance();
    ads.mayPause();
    ads.pause();
    game.finishByButtons();
    game.rig().advance(0.9);
    EXPECT_TRUE(game.sandbox().logged("bridge.showAdmobInterstitial").empty());
    // The pause lasts over the whole end of the third game. It is lifted before the direct call
    // below, so that the choice of network is tested and not the pause.
    ads.resume();
    game.sandbox().deviceLanguage = JAPANESE;
    game.scene()->showIntersitialAds();
    // Still empty after resume(): the interstitial missed during the pause is not made up for. The
    // single entry expected on the next line comes from the direct call alone.
    EXPECT_TRUE(game.sandbox().logged("bridge.showAdmobInterstitial").empty());
    EXPECT_EQ(game.sandbox().logged("bridge.showImobile"), std::vector<std::string>{"bridge.showImobile(not forced)"});
}

TEST_F(GameSceneFlow, TheHeaderOpensTheGameMenuWhoseSoundButtonSwitchesTheSound) {
    game.tapNode(scene->getHeader()->getMenuButton());
    game.rig().advance(0.4);
    ASSERT_NE(scene->getMenuPage(), nullptr);
    // The taps below switch back and forth, so the expected off and then on hold only if the sound
    // is on to begin with.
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
    // Enough points for the purchase, given before the balance is read into before, so the
    // difference at the end is the price alone.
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
    // The index passed to the buy callback also selects the price: box 1 costs
    // GAME_LUNCH_BOX_PRICE_ARRAY[1].
    EXPECT_EQ(game.manager().getCoin(), before - GAME_LUNCH_BOX_PRICE_ARRAY[1]);
    scene->shopCloseBtnCallback(nullptr);
    EXPECT_EQ(scene->getShopPage(), nullptr);
    EXPECT_NE(scene->getMenuPage(), nullptr) << "the menu stays under the shop";
}

namespace {

// One Left from the end: only the top row moves (1 + 1), and whatever lands in the freed corner
// has no partner. The two 7s keep a shuffle possible, so the end offers a continue.
const BlockPuzzleManager::LevelGrid kOneMoveFromTheEnd{1, 1, 5, 6, 7, 8, 9, 10, 11, 3, 4, 7, 5, 6, 8, 9};

// One case of the suite: popup names it in the test's name and in failure output, and open
// performs the taps that bring the popup up.
struct OpenDuringTheLastMove {
    const char* popup;
    std::function<void(GameSceneRig&, GameScene&)> open;
};

// GoogleTest finds this overload by the argument's namespace and prints the popup's name; without
// it, a failing case would show the struct as raw bytes.
void PrintTo(const OpenDuringTheLastMove& opened, std::ostream* out) {
    *out << opened.popup;
}

// Adds the parameter through WithParamInterface because GameSceneFlow already derives from Test;
// TestWithParam would bring in a second Test base.
class GameSceneEndUnderAPopup : public GameSceneFlow, public ::testing::WithParamInterface<OpenDuringTheLastMove> {
protected:
    // Every food of the board already reached, so that no new-food notice hangs over the recipe panel.
    void SetUp() override {
        // 11 is the highest level on kOneMoveFromTheEnd. The value is saved and reloaded before
        // the base SetUp(), because that one starts the scene.
        DataManager::getInstance().saveData("KEY_GAME_HIGHEST_NUM_LEVEL", 11, true);
        game.manager().reloadData();
        GameSceneFlow::SetUp();
    }
};

// The first tap of each case happens while the last move still slides. FoodSelectPage needs a
// second tap, on a button of the recipe panel, so it alone lets 0.3 seconds pass in between.
const OpenDuringTheLastMove kPopups[] = {
    {"RecipePanel",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getRecipeButton());
     }},
    {"FoodSelectPage",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getRecipeButton());
         game.rig().advance(0.3);
         game.tapNode(scene.getRecipeFoodButton(1));
         EXPECT_NE(scene.getFoodSelectPage(), nullptr);
     }},
    {"GameMenu",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getHeader()->getMenuButton());
     }},
    {"AchievementPage",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getHeader()->getAchievementButton());
     }},
    {"ResetDialog",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getResetButton());
     }},
    {"FinishDialog",
     [](GameSceneRig& game, GameScene& scene) {
         game.tapNode(scene.getFinishButton());
     }},
};

} // namespace

TEST_P(GameSceneEndUnderAPopup, LeavesTheBoardPlayableAfterAContinue) {
    // The model and the view are filled separately and must agree. Cell numbers run row by row:
    // with four columns, cell 6 is row 1, column 2, and gets level 9.
    game.board().placeLevels(kOneMoveFromTheEnd);
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        scene->getBoardView()->putPiece(cell / BOARD_SIZE, cell % BOARD_SIZE, kOneMoveFromTheEnd[cell], false);
    }
    game.settle();
    game.waitForBanners();
    game.key(engine::KeyCode::ArrowLeft);
    // No time is advanced between the key and this call; waiting here would let the game end first
    // and the popup would no longer be opened during the move.
    GetParam().open(game, *scene); // while the last move slides
    game.rig().advance(0.6);
    ASSERT_TRUE(game.manager().isEndGame());
    ASSERT_NE(scene->getContinuePage(), nullptr);
    game.rig().advance(0.35);
    // The continue shuffles the board and clears the end state. The rest of the test looks for
    // anything the popup may have left behind that still blocks input.
    game.continueAfterTheAd();
    game.rig().advance(0.35);
    game.settle();
    ASSERT_FALSE(game.manager().isEndGame());

    // The header, a finger and the keys all answer again (a move may end the game: the board is full).
    game.waitForBanners();
    game.tapNode(scene->getHeader()->getMenuButton());
    game.rig().advance(0.35);
    ASSERT_NE(scene->getMenuPage(), nullptr) << "the header opens nothing";
    scene->menuCloseBtnCallback(nullptr);
    game.rig().advance(0.35);
    const engine::Vec2 board = scene->getBoardPosition();
    const std::pair<MoveDirection, engine::Vec2> drags[] = {
        {LEFT, {-300, 0}}, {RIGHT, {300, 0}}, {UP, {0, 300}}, {DOWN, {0, -300}}};
    // A copy, since the drag below changes the board it is compared with.
    const auto before = game.board().getLevelGrid();
    for (const auto& [direction, along] : drags) {
        if (game.board().move(direction, true)) {
            // The drag is centred on the board and 300 long. For LEFT, along is (-300, 0), so it
            // runs from 150 right of the centre to 150 left of it. One direction that can move is
            // enough.
            game.rig().drag(board - along * 0.5f, board + along * 0.5f);
            break;
        }
    }
    game.settle();
    ASSERT_NE(game.board().getLevelGrid(), before) << "no swipe moves the board";
    // The swipe may itself have ended the game, and then no key could move the board; the key
    // check runs only if play goes on.
    if (!game.manager().isEndGame()) {
        const auto swiped = game.board().getLevelGrid();
        ASSERT_TRUE(game.swipeAny());
        EXPECT_NE(game.board().getLevelGrid(), swiped) << "no arrow key moves the board";
    }
}

// The popup's name becomes the last part of the test's name, as in .../RecipePanel. GoogleTest
// requires these names to be unique and free of spaces, so a new case needs a plain one-word name.
INSTANTIATE_TEST_SUITE_P(OpenWhileTheLastMoveSlides, GameSceneEndUnderAPopup, ::testing::ValuesIn(kPopups),
                         [](const auto& info) { return std::string(info.param.popup); });

TEST_F(GameSceneFlow, AFullBoardOfSixteenDifferentFoodsEndsWithoutAContinueOffer) {
    // Left merges the two 3s; whatever lands in the freed corner (a 1 or a 2) makes sixteen different.
    const BlockPuzzleManager::LevelGrid levels{3, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    game.board().placeLevels(levels);
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        scene->getBoardView()->putPiece(cell / BOARD_SIZE, cell % BOARD_SIZE, levels[cell], false);
    }
    game.settle();
    game.waitForBanners();
    game.key(engine::KeyCode::ArrowLeft);
    // After the merge the top row reads 4, 5, 6 and the new piece. Levels 4 to 18 are fifteen
    // different ones, and a 1 or a 2 is the sixteenth, so no pair exists that a shuffle could
    // bring together.
    game.settle();
    ASSERT_TRUE(game.manager().isEndGame());
    EXPECT_EQ(scene->getContinuePage(), nullptr) << "no shuffle can move such a board";
    game.rig().advance(2.6);
    EXPECT_NE(scene->getToppingPage(), nullptr);
}

// Compares two third games that differ only in the stored best score. Each case builds its own
// rig, because the stored values have to be in place before the scene starts.
TEST(GameSceneInterstitial, TheThirdGamesInterstitialWaitsLongerAfterANewBestScore) {
    struct Case {
        const char* game;
        int storedBest;
        bool shownAtOnce;
    };
    for (const Case& c : {Case{"a new best (0 over 0)", 0, false}, Case{"below the best", 1000, true}}) {
        SCOPED_TRACE(c.game);
        GameSceneRig fresh;
        DataManager::getInstance().saveData("KEY_GAME_HIGHEST_SCORE", c.storedBest, true);
        // Two games already ended, so the one finished here is the third and due for an
        // interstitial.
        DataManager::getInstance().saveData("KEY_GAME_END_COUNT", 2, true);
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        fresh.manager().reloadData();
        fresh.start();
        fresh.settle();
        fresh.finishByButtons(); // ends 0.35 s after the result page opened
        ASSERT_NE(fresh.scene()->getResultPage(), nullptr);
        // 0.35 seconds after the result page opened, the game below the best has shown its
        // interstitial and the new best has not. Half a second later both have shown exactly one.
        EXPECT_EQ(fresh.sandbox().logged("bridge.showAdmobInterstitial").size(), c.shownAtOnce ? 1u : 0u);
        fresh.rig().advance(0.5);
        EXPECT_EQ(fresh.sandbox().logged("bridge.showAdmobInterstitial").size(), 1u);
    }
}

TEST_F(GameSceneFlow, TheReviewPageRatesInTheStoreAndMailsSupportWithTheDevice) {
    std::vector<std::string> opened;
    // Records each address and reports success in place of opening anything. The handler refers to
    // the local vector, so it must not be called once this test has ended.
    engine::UrlOpener::install([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    scene->showReviewPage();
    ASSERT_NE(scene->getReviewPage(), nullptr);
    scene->reviewBtnCallback(nullptr); // the page's rate step
    ASSERT_EQ(opened.size(), 1u);
    const std::string store = "store/apps/details?id=com.example.app";
    // Compares only the end of the address, whatever comes before it. The min() keeps the unsigned
    // subtraction from wrapping: an address of 3 characters gives position 0, and the test fails
    // with a readable message instead of an exception from substr().
    EXPECT_EQ(opened[0].substr(opened[0].size() - std::min(opened[0].size(), store.size())), store) << opened[0];
    EXPECT_EQ(scene->getReviewPage(), nullptr);

    scene->showReviewPage();
    ASSERT_NE(scene->getReviewPage(), nullptr);
    // Drops what was recorded earlier, so that the two calls counted below belong to the mail
    // step.
    game.sandbox().bridge.calls.clear();
    scene->reviewEmailBtnCallback(nullptr); // the page's mail step
    const LocaleManager& texts = LocaleManager::getInstance();
    const std::vector<std::string>& calls = game.sandbox().bridge.calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "setGameShareInfo(" + texts.getString("TEXT_APP_NAME") + " Android v2.0.1|" +
                            texts.getString("TEXT_HELP_MAIL_ENTER_CONTENT") +
                            "\nOS: Android 14\nDevice: Test Phone\n||)");
    // rfind() with position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(calls[1].rfind("showGameShareMail(", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find('@'), std::string::npos) << "the support address: " << calls[1];
    EXPECT_EQ(scene->getReviewPage(), nullptr);
    engine::UrlOpener::reset();
}

TEST_F(GameSceneFlow, TheResultPagesMoreAppsShowsThePreloadedPageOrOpensTheListInTheApp) {
    game.finishByButtons();
    UIPopupGameResultPage* result = scene->getResultPage();
    ASSERT_NE(result, nullptr);
    game.rig().advance(1.0);
    RecordingBridge& bridge = game.sandbox().bridge;
    // The calls are cleared in each round and compared as a whole list, so a tap that did both,
    // showing the preloaded page and opening the list, would fail.
    for (const bool preloaded : {false, true}) {
        bridge.calls.clear();
        bridge.urlPreLoaded = preloaded;
        game.tapNode(result->getMoreAppsButton());
        EXPECT_EQ(bridge.calls,
                  std::vector<std::string>{
                      preloaded
                          ? "showPreLoadedUrl"
                          : "openUrl(" + LocaleManager::getInstance().getString("URL_MOREAPP_ANDROID") + "|in app)"})
            << (preloaded ? "preloaded" : "not preloaded");
    }
}
