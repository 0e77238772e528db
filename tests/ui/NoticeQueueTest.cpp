/*
 * Sends notices through a real GameManager to a NoticeLayer in a test scene, then reads the
 * resulting nodes back while the rig advances time. Each banner is one container under the layer's
 * node; it slides in for 0.4 s, holds until 2.4 s and slides out by 2.8 s. The next queued notice
 * starts when the hold ends, so two containers can overlap during a slide-out. The tests sample
 * just before and after these moments, which makes the advance values depend on one another. They
 * also cover level-ups, a change of scene and failed saving.
 */
#include "model/GameManager.h"
#include "ui/NoticeLayer.h"

#include "app/Game.h"
#include "model/GameServices.h"
#include "support/RecordingGameServices.h"
#include "support/SceneRig.h"

#include "model/ModelSandbox.h"

#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/UserDefault.h"
#include "services/LocaleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameConstant;

namespace {

// Registers a frame under the same name as its texture, so framesOf can tell by name which picture
// a node shows.
void addFrame(const std::string& name, int width, int height) {
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::Texture2D::create(name, width, height), name), name);
}

class NoticeQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height of 150 equals the distance by which the tests expect a hidden banner to be
        // raised.
        addFrame("popup_head.png", 600, 150);
        for (const char* name :
             {"cheers_newfood.png", "clear.png", "ttl_achievement_07.png", "cheers_achievement.png"}) {
            addFrame(name, 40, 40);
        }
        for (const int food : {0, 1, 2, 3, 13}) {
            // Numbers below 10 are padded to two digits: 3 gives food_s_03.png and 13 gives
            // food_s_13.png.
            addFrame("food_s_" + std::string(food < 10 ? "0" : "") + std::to_string(food) + ".png", 40, 40);
            addFrame("ttl_food_" + std::string(food < 10 ? "0" : "") + std::to_string(food) + ".png", 40, 40);
        }
        rig.runScene();
        manager.setGameServices(&services);
        manager.setNoticeViewFactory(NoticeLayer::factory());
        manager.init();
        manager.setParentNode(rig.scene());
    }
    NoticeLayer* layer() const { return dynamic_cast<NoticeLayer*>(manager.getNoticeView()); }

    // Returns the banners on screen in child order, including one that is still sliding out. The
    // pointers are not owned and a container goes away after its slide, so fetch the list again
    // after advancing time.
    std::vector<engine::Node*> banners() const {
        std::vector<engine::Node*> containers;
        for (engine::Node* child : layer()->getNode()->getChildren()) {
            containers.push_back(child);
        }
        return containers;
    }

    // Gives one entry per child, in child order, with "?" for a child that has no frame or is
    // neither button nor sprite. The indexes therefore match getChildren().
    static std::vector<std::string> framesOf(const engine::Node* container) {
        std::vector<std::string> frames;
        for (const engine::Node* child : container->getChildren()) {
            const auto* banner = dynamic_cast<const engine::Button*>(child);
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            const engine::SpriteFrame* frame = banner   ? banner->getCurrentImage()
                                               : sprite ? sprite->getSpriteFrame()
                                                        : nullptr;
            frames.push_back(frame ? frame->getName() : "?");
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the manager goes first, while the services it was
    // given a pointer to and the rig's scene still exist.
    SceneRig rig;
    ModelSandbox sandbox;
    RecordingGameServices services;
    GameManager manager;
};

} // namespace

TEST_F(NoticeQueueTest, ABannerHangsAboveTheTopEdgeThenBouncesIn) {
    manager.showNoticeMsg(NEW_FOOD, 13);
    ASSERT_EQ(banners().size(), 1u);
    engine::Node* container = banners()[0];
    EXPECT_EQ(layer()->getNode()->getParent(), rig.scene());
    EXPECT_EQ(layer()->getNode()->getLocalZOrder(), 3100);
    EXPECT_EQ(container->getPosition(), engine::Vec2(0.0f, 150.0f));
    EXPECT_EQ(framesOf(container),
              (std::vector<std::string>{"popup_head.png", "food_s_13.png", "ttl_food_13.png", "cheers_newfood.png"}));
    const engine::Node* banner = container->getChildren()[0];
    EXPECT_EQ(banner->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // Anchored at its top middle, the 150-high banner spans y 874 to 1024 at rest and starts
    // exactly one height above that. Its centre is y 949, where the food picture sits; the two
    // texts lie 25 above and below it.
    EXPECT_EQ(banner->getPosition(), engine::Vec2(320.0f, 1024.0f));
    EXPECT_EQ(container->getChildren()[1]->getPosition(), engine::Vec2(120.0f, 949.0f));
    EXPECT_EQ(container->getChildren()[2]->getPosition(), engine::Vec2(340.0f, 974.0f));
    EXPECT_EQ(container->getChildren()[3]->getPosition(), engine::Vec2(385.0f, 924.0f));
    EXPECT_EQ(services.sounds(), std::vector<std::string>{"sounds/NSE-S421-110.mp3"});

    rig.advance(0.2);
    EXPECT_LT(container->getPositionY(), 150.0f);
    // Brings the time to 0.45 s, just past the 0.4 s slide, so the container must be exactly at
    // rest.
    rig.advance(0.25);
    EXPECT_EQ(container->getPosition(), engine::Vec2(0.0f, 0.0f));
    rig.tap({320.0f, 990.0f}); // the banner has no action
    EXPECT_TRUE(manager.isShowingNotice());
    EXPECT_EQ(banners().size(), 1u);
}

TEST_F(NoticeQueueTest, TheBannerBouncesInAndSpeedsUpOnItsWayOut) {
    manager.showNoticeMsg(ACHIEVEMENT, 7);
    engine::Node* container = banners()[0];
    EXPECT_EQ(container->getLocalZOrder(), 2000);
    for (const engine::Node* child : container->getChildren()) {
        EXPECT_EQ(child->getLocalZOrder(), 2000);
    }
    // Halfway in, bounce-out has covered 77 % of the way; halfway out, ease-in of rate 3 only 12.5 %.
    rig.advance(0.2);
    EXPECT_NEAR(container->getPositionY(), 150.0f * (1.0f - 0.765625f), 1.0f);
    // Now at 2.6 s, halfway through the slide-out that starts at 2.4 s. Ease-in of rate 3 gives
    // 0.5 cubed, 0.125, so the container has risen 18.75 of 150. The tolerance of 1 allows for
    // frame steps.
    rig.advance(2.4);
    EXPECT_NEAR(container->getPositionY(), 150.0f * 0.125f, 1.0f);
}

TEST_F(NoticeQueueTest, ASecondBannerStartsWhenTheFirstHoldEndsWhileTheFirstLeaves) {
    manager.showNoticeMsg(NEW_FOOD, 0);
    manager.showNoticeMsg(ACHIEVEMENT, 7);
    EXPECT_EQ(banners().size(), 1u);
    EXPECT_EQ(manager.getQueuedNoticeCount(), 1u);

    rig.advance(2.35);
    EXPECT_EQ(banners().size(), 1u) << "the first holds until 2.4 s";
    rig.advance(0.1);
    ASSERT_EQ(banners().size(), 2u);
    EXPECT_EQ(manager.getQueuedNoticeCount(), 0u);
    EXPECT_EQ(framesOf(banners()[1]), (std::vector<std::string>{"popup_head.png", "clear.png", "ttl_achievement_07.png",
                                                                "cheers_achievement.png"}));
    EXPECT_EQ(services.sounds().size(), 2u);

    // Reaches 2.85 s, past the end of the first banner's slide-out at 2.8 s, while the second is
    // holding.
    rig.advance(0.4);
    ASSERT_EQ(banners().size(), 1u) << "the first has slid out and gone";
    // Reaches 4.95 s. The second banner began at about 2.4 s, so its hold ended near 4.8 s.
    // isShowingNotice turns false at the end of the hold, without waiting for the slide-out, which
    // is why the empty layer is checked half a second later.
    rig.advance(2.1);
    EXPECT_FALSE(manager.isShowingNotice());
    rig.advance(0.5);
    EXPECT_TRUE(banners().empty());
    EXPECT_NO_MISSING_ASSETS(rig);
}

TEST_F(NoticeQueueTest, OneSwipeReachingTwoLevelsAnnouncesTheLowerFirst) {
    manager.setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    BlockPuzzleManager& board = *manager.getBlockPuzzleManager();
    board.placeLevels(BlockPuzzleManager::LevelGrid{2});
    manager.refreshMaxLevel();
    // Long enough for whatever refreshing to level 2 announced to play out, so the banners counted
    // below come from the swipe alone.
    rig.advance(6.0);
    ASSERT_TRUE(banners().empty());
    ASSERT_EQ(manager.getHighestNumLevel(), 2);
    // 2 + 2 merges to level 3 and 3 + 3 to level 4 in the same swipe.
    board.placeLevels(BlockPuzzleManager::LevelGrid{2, 2, 0, 0, 3, 3});
    manager.moveBlockPuzzle(LEFT);
    EXPECT_EQ(manager.getHighestNumLevel(), 4);
    ASSERT_EQ(banners().size(), 1u);
    // The picture number is one below the level: level 3 shows food_s_02.png and level 4 shows
    // food_s_03.png.
    EXPECT_EQ(framesOf(banners()[0])[1], "food_s_02.png");
    EXPECT_EQ(manager.getQueuedNoticeCount(), 1u);
    rig.advance(2.45);
    // At 2.45 s the first banner is still leaving, so the newly started one is the last child.
    EXPECT_EQ(framesOf(banners().back())[1], "food_s_03.png");
}

TEST_F(NoticeQueueTest, BannersKeepRunningWhenTheLayerMovesToTheNextScene) {
    manager.showNoticeMsg(NEW_FOOD, 0);
    rig.advance(1.0);
    // A new scene takes the layer while it is built, before the old scene goes.
    engine::Scene* next = engine::Scene::create();
    // The layer has to change parents before the scene is replaced, otherwise it would still hang
    // in the old scene when that one goes.
    manager.setParentNode(next);
    rig.director().replaceScene(next);
    rig.step();
    rig.advance(1.45);
    EXPECT_FALSE(manager.isShowingNotice()) << "the hold ended on the new scene";
    manager.setParentNode(nullptr);
    EXPECT_EQ(layer()->getNode()->getParent(), nullptr);
}

// Root may write anywhere, so a folder that does not exist stands in for a full or read-only one.
TEST_F(NoticeQueueTest, ProgressThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setFilePath(rig.tempDir() + "no-such-folder/settings.txt");
    manager.addCoin(10);
    // Waiting makes the failed write a settled fact before the next step, which is where the
    // notice appears.
    EXPECT_FALSE(settings.waitForWrites());
    rig.step();
    ASSERT_EQ(banners().size(), 1u);
    const auto* text = dynamic_cast<const engine::Label*>(banners()[0]->getChildByName("notice_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), LocaleManager::getInstance().getString("TEXT_NOTICE_SAVE_FAILED"));
    EXPECT_NE(text->getString().find("could not be saved"), std::string::npos);

    // A banner is gone after 2.8 s, so anything found on the layer at the end would be a second
    // notice.
    rig.advance(3.0);
    // The folder comes back for a while, then fails again: still no second notice.
    settings.setFilePath(sandbox.settingsPath());
    manager.addCoin(10);
    EXPECT_TRUE(settings.waitForWrites());
    settings.setFilePath(rig.tempDir() + "no-such-folder/settings.txt");
    manager.addCoin(10);
    EXPECT_FALSE(settings.waitForWrites());
    rig.step();
    EXPECT_TRUE(banners().empty()) << "told once";
    EXPECT_EQ(manager.getQueuedNoticeCount(), 0u);
    // All three additions of 10 count, although two of them could not be written: the failure does
    // not roll back the coins in memory.
    EXPECT_EQ(manager.getCoin(), 30);
}
