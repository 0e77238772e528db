/*
 * Checks the achievement list: what a row shows for a locked, a waiting and a collected
 * achievement, what a tap on a receive button does, and that the list scrolls. The page reports
 * taps through two callbacks, and the one for receiving pays the reward through the GameManager.
 * Saved achievements are put in place and loaded before the page is created, so the rows start
 * from known states.
 */
#include "pages/UIPopupAchievementPage.h"

#include "PagesFixture.h"

#include "model/GameManager.h"
#include "storage/DataManager.h"
#include "ui/SmartButton.h"

#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class AchievementPageTest : public ::testing::Test {
protected:
    // 0 and 1 waiting, 2 collected, 3 and 4 collected too; the rest locked: 5 of 11 reached.
    void SetUp() override {
        // An entry is the index, whether it was collected and whether it was reached: 1,0,1 is
        // reached but waiting, 2,1,1 is collected.
        DataManager::getInstance().saveData("KEY_ACHIEVEMENT_DATA", "0,0,1;1,0,1;2,1,1;3,1,1;4,1,1", true);
        // The fixture creates the Game before this text is saved, so the data has to be loaded
        // explicitly.
        fixture.gameManager().getAchievementManager()->loadData();
        // The close button is logged as -1, which cannot be a row index.
        page = fixture.present(UIPopupAchievementPage::create([this](engine::Ref*) { received.push_back(-1); },
                                                              [this](int index) {
                                                                  received.push_back(index);
                                                                  fixture.gameManager().receiveAchievement(index);
                                                              }));
    }
    engine::Node* row(int index) {
        char name[16];
        std::snprintf(name, sizeof name, "row_%02d", index);
        return fixture.find(name, page);
    }
    std::string frameOf(engine::Node* root, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(fixture.find(name, root));
        // A missing node, another node type or a sprite without a frame ends in a failed
        // comparison, not in a null access.
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr ? sprite->getSpriteFrame()->getName() : "";
    }

    PagesFixture fixture;
    UIPopupAchievementPage* page = nullptr;
    std::vector<int> received;
};

} // namespace

TEST_F(AchievementPageTest, TheCounterAndEachRowShowTheStateTheAchievementIsIn) {
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
    auto text = [this](const char* name) {
        return dynamic_cast<engine::Label*>(fixture.find(name, page))->getString();
    };
    EXPECT_EQ(text("reached"), "5");
    EXPECT_EQ(text("total"), "/11");

    EXPECT_EQ(frameOf(row(0), "badge"), "clear.png");
    EXPECT_EQ(frameOf(row(0), "name"), "ttl_achievement_00.png");
    EXPECT_TRUE(fixture.find("receive_00", row(0))->isVisible());
    EXPECT_FALSE(fixture.find("collected", row(0))->isVisible());

    // A row collected before has no receive button at all, while a waiting row has both the button
    // and a hidden mark.
    EXPECT_EQ(fixture.find("receive_02", row(2)), nullptr) << "collected before";
    EXPECT_TRUE(fixture.find("collected", row(2))->isVisible());

    EXPECT_EQ(frameOf(row(7), "badge"), "not_clear.png");
    EXPECT_EQ(frameOf(row(7), "name"), "ttl_achievement_dark_07.png");
    EXPECT_EQ(fixture.find("collected", row(7)), nullptr);
    EXPECT_EQ(page->getReceiveButtons().size(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(fixture.find("reward", row(0)))->getString(), "400pt");
}

TEST_F(AchievementPageTest, ATapOnReceiveSwapsTheButtonForThePoppingMarkAndPaysOnce) {
    const int coins = fixture.gameManager().getCoin();
    fixture.tapOn("receive_01", page);
    EXPECT_THAT(received, ElementsAre(1));
    EXPECT_EQ(fixture.gameManager().getCoin(), coins + 500);
    EXPECT_FALSE(fixture.find("receive_01", page)->isVisible());
    engine::Node* mark = fixture.find("collected", row(1));
    EXPECT_TRUE(mark->isVisible());
    // The mark shrinks from 1.3 to 1 within 0.25 seconds, so its start has to be checked before
    // time is advanced.
    EXPECT_GT(mark->getScaleX(), 1.25f) << "from 130 % (a frame has passed since the tap)";
    fixture.rig().advance(0.25);
    EXPECT_FLOAT_EQ(mark->getScaleX(), 1.0f);
    EXPECT_EQ(fixture.played(ToolkitFixture::BUTTON_SOUND), 1u);

    // tapOn still finds the hidden button by name and taps its place, so a second payment would
    // show here.
    fixture.tapOn("receive_01", page);
    EXPECT_THAT(received, ElementsAre(1)) << "the hidden button takes no tap";
    EXPECT_EQ(fixture.gameManager().getCoin(), coins + 500);
    EXPECT_TRUE(fixture.find("receive_00", page)->isVisible()) << "the other row waits";
}

TEST_F(AchievementPageTest, TheElevenRowsAlwaysScroll) {
    engine::ScrollView* list = page->getList();
    // Eleven rows of 135 make 1485 against a window of 480, so 1005 is left to scroll.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 11 * 135.0f);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 480.0f);
    const float before = list->getInnerContainerPosition().y;
    const engine::Vec2 centre = list->convertToWorldSpace({260, 240});
    // y grows upwards, so dragging up by 300 from the middle of the list raises the container's y.
    fixture.rig().drag(centre, centre + engine::Vec2{0, 300});
    fixture.rig().advance(1.5);
    EXPECT_GT(list->getInnerContainerPosition().y, before);
}

TEST_F(AchievementPageTest, TheCloseButtonClosesWithoutPaying) {
    fixture.tapOn("close", page);
    EXPECT_THAT(received, ElementsAre(-1));
}
