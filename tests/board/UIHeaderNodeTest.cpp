/*
 * Checks the header above the board: its rolling score, the rank, the achievement mark and the
 * buttons. Each test adds a header to a running scene in a sandboxed game, then changes the score
 * or the manager's state and lets frames pass. The frames come from run(), which steps the rig and
 * then updates the header by hand. A score change sets off a roll and a floating label at once,
 * while a new rank waits for the header's next periodic read. The menu and achievement handlers
 * append to a shared list that shows which ran and in what order.
 */
#include "board/UIHeaderNode.h"

#include "app/HubSandbox.h"
#include "ui/ToolkitFixture.h"

#include "model/GameManager.h"
#include "ui/SmartButton.h"

#include "engine/core/Button.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr double kFrame = 1.0 / 60;

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* frame : {"head_line.png", "head_ttl_score.png", "head_ttl_ranking.png", "caution.png"}) {
            ToolkitFixture::addFrame(frame, 120, 30);
        }
        ToolkitFixture::addFrame("btn_menu_off.png", 90, 90);
        ToolkitFixture::addFrame("btn_achievement.png", 90, 90);
        rig().writePng("artworks/Game/bg/bg_black.png", 1, 1);
        rig().writePng("artworks/Game/game/num_score.png", 200, 28);
        rig().writePng("artworks/Game/game/num_ranking_numer.png", 208, 22);
        auto recording = std::make_unique<engine::HeadlessAudioEngine>();
        // The raw pointer is taken before the engine is moved away, because install() receives the
        // ownership and the tests still have to read the played files.
        sounds = recording.get();
        engine::AudioEngine::install(std::move(recording));
        rig().runScene();
        manager = sandbox.hub().getGameManager();
    }

    SceneRig& rig() { return sandbox.rig(); }
    UIHeaderNode* addHeader() {
        UIHeaderNode* header = UIHeaderNode::create([this](engine::Ref*) { calls.push_back("menu"); },
                                                    [this](engine::Ref*) { calls.push_back("achievement"); });
        header->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.height - UIHeaderNode::HEIGHT);
        rig().scene()->addChild(header, 3000);
        return header;
    }
    // The owning scene's per-frame update, as the game scene drives it.
    static void run(SceneRig& rig, UIHeaderNode* header, double seconds) {
        // The margin stops rounding from adding a frame: 0.2 s should be 12 frames of 1/60 s.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            rig.step();
            header->update(static_cast<float>(kFrame));
        }
    }
    // Relies on the floating gains being the only labels directly under the header, so the list
    // has to be empty once they expire.
    std::vector<std::string> gainTexts(const UIHeaderNode* header) const {
        std::vector<std::string> texts;
        for (const engine::Node* child : header->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
    // Gives the middle of the node in world space, so a tap there lands on it wherever its parents
    // place it.
    static Vec2 worldOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    HubSandbox sandbox;
    engine::HeadlessAudioEngine* sounds = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(HeaderTest, TheCounterRollsToExactlyEachTotalInAThirdOfASecond) {
    struct Case {
        int from, to;
        const char* gain;
    };
    for (const Case& c : {Case{100, 120, "+20"}, Case{0, 98765, "+98765"}, Case{100, 60, "-40"}}) {
        SCOPED_TRACE(c.gain);
        UIHeaderNode* header = addHeader();
        header->setScore(c.from);
        EXPECT_EQ(header->getScoreNumber()->getString(), std::to_string(c.from));
        header->addScore(c.to);
        EXPECT_EQ(gainTexts(header), std::vector<std::string>{c.gain});
        // A roll lasts a third of a second, so after 0.2 s the number should have left the old
        // total without reaching the new one. The further 0.15 s makes 0.35 s, just past the end.
        run(rig(), header, 0.2);
        const int halfway = std::stoi(header->getScoreNumber()->getString());
        EXPECT_TRUE(halfway != c.from && halfway != c.to) << halfway;
        run(rig(), header, 0.15);
        EXPECT_EQ(header->getScoreNumber()->getString(), std::to_string(c.to));
        EXPECT_EQ(header->getShownScore(), static_cast<float>(c.to));
        run(rig(), header, 0.5);
        EXPECT_TRUE(gainTexts(header).empty()) << "the float is gone";
        header->removeFromParent();
    }
}

TEST_F(HeaderTest, TheGainFloatsFromTheScoreNumberUpForAGainAndDownForALoss) {
    UIHeaderNode* header = addHeader();
    header->setScore(100);
    const Vec2 number = header->getScoreNumber()->getPosition();
    header->addScore(150);
    header->addScore(120);
    std::vector<const engine::Node*> labels;
    for (const engine::Node* child : header->getChildren()) {
        if (dynamic_cast<const engine::Label*>(child) != nullptr) {
            labels.push_back(child);
        }
    }
    ASSERT_EQ(labels.size(), 2u);
    // No frame has run since the labels were made, so these are their starting points: 50 below
    // the number for the gain and 30 below for the loss. The labels are found in the order they
    // were added.
    EXPECT_EQ(labels[0]->getPosition(), number + Vec2(0, -50));
    EXPECT_EQ(labels[1]->getPosition(), number + Vec2(0, -30));
}

TEST_F(HeaderTest, QuickGainsEachFloatAndTheSecondRollsFromWhereTheCounterIs) {
    UIHeaderNode* header = addHeader();
    header->setScore(100);
    header->addScore(140);
    run(rig(), header, 0.1);
    // The second roll starts its own third of a second at 0.1 s, so it ends near 0.433 s: not
    // there at 0.4 s, done at 0.45 s. Its label says +40 because the gain is measured from the
    // previous total of 140, not from the number still rolling.
    header->addScore(180);
    EXPECT_EQ(gainTexts(header), (std::vector<std::string>{"+40", "+40"}));
    run(rig(), header, 0.3);
    EXPECT_NE(header->getShownScore(), 180.0f);
    run(rig(), header, 0.05);
    EXPECT_EQ(header->getScoreNumber()->getString(), "180");

    header->addScore(180);
    EXPECT_EQ(gainTexts(header).size(), 2u) << "the same total floats nothing";
}

TEST_F(HeaderTest, TheRankIsAskedForOnceAndReadEveryTenSeconds) {
    UIHeaderNode* header = addHeader();
    EXPECT_EQ(sandbox.logged("gameServices.requestPlayerCenteredScores(kobaru_score_ranking").size(), 1u);
    EXPECT_EQ(header->getRankNumber()->getString(), "---");

    manager->onGameCenterRankRetrieved("GameCenter_Rank_kobaru_score_ranking", 12);
    // The stored rank is read on a ten second beat: 9.9 s is just before it, and the extra 0.15 s
    // just after.
    run(rig(), header, 9.9);
    EXPECT_EQ(header->getRankNumber()->getString(), "---");
    run(rig(), header, 0.15);
    EXPECT_EQ(header->getRankNumber()->getString(), "12");

    manager->onGameCenterRankRetrieved("GameCenter_Rank_kobaru_score_ranking", 0);
    run(rig(), header, 10.05);
    // A rank of 0 is shown as a number, unlike the dashes, which stand for a rank not yet read.
    EXPECT_EQ(header->getRankNumber()->getString(), "0");
    EXPECT_EQ(sandbox.logged("gameServices.requestPlayerCenteredScores").size(), 1u);
}

TEST_F(HeaderTest, AKnownRankShowsFromTheStart) {
    manager->onGameCenterRankRetrieved("GameCenter_Rank_kobaru_score_ranking", 3);
    EXPECT_EQ(addHeader()->getRankNumber()->getString(), "3");
}

TEST_F(HeaderTest, TheNewMarkFollowsWhetherARewardCanBeCollected) {
    UIHeaderNode* header = addHeader();
    EXPECT_FALSE(header->getNewMark()->isVisible());
    const int unlocked = manager->getAchievementManager()->unlockWithPlayCount(1);
    // Stops here if nothing was unlocked, since the value is passed on to receiveReward() below.
    ASSERT_GE(unlocked, 0);
    header->refreshNewIcon();
    EXPECT_TRUE(header->getNewMark()->isVisible());
    manager->getAchievementManager()->receiveReward(unlocked);
    header->refreshNewIcon();
    EXPECT_FALSE(header->getNewMark()->isVisible());
}

TEST_F(HeaderTest, TheButtonsPlayTheSoundThenCallTheirHandlersAndTheRankOpensTheLeaderboard) {
    UIHeaderNode* header = addHeader();
    rig().tap(worldOf(header->getMenuButton()));
    rig().tap(worldOf(header->getAchievementButton()));
    rig().tap(worldOf(header->getRankTouchArea()));
    // Three taps but two handler calls: the rank area opens the leaderboard instead, though it
    // plays the same button sound.
    EXPECT_EQ(calls, (std::vector<std::string>{"menu", "achievement"}));
    EXPECT_EQ(sandbox.logged("gameServices.showLeaderboard").size(), 1u);
    EXPECT_EQ(sounds->playedFiles(), std::vector<std::string>(3, ToolkitFixture::BUTTON_SOUND));
    EXPECT_NO_MISSING_ASSETS(rig());
}

TEST_F(HeaderTest, OnlyTheAchievementButtonAndItsMarkCanStay) {
    UIHeaderNode* header = addHeader();
    // Without a reward to collect, the mark would be hidden anyway and missing from the list
    // below.
    manager->getAchievementManager()->unlockWithPlayCount(1);
    header->refreshNewIcon();
    header->showAchievementBtnOnly(true);
    std::vector<std::string> visible;
    for (const engine::Node* child : header->getChildren()) {
        if (child->isVisible()) {
            visible.push_back(child->getName());
        }
    }
    EXPECT_EQ(visible, (std::vector<std::string>{"achievement", "new"}));
    header->showAchievementBtnOnly(false);
    EXPECT_TRUE(header->getMenuButton()->isVisible());
    EXPECT_TRUE(header->getChildByName("score")->isVisible());
}
