/*
 * Runs the game-over continue page against simulated ads that play, fail or are absent, as chosen
 * by the mode given to start. A tap on the continue button should call the continue callback after
 * a video has run to its end; in the other two modes neither callback runs. The tests advance the
 * rig's clock by hand to look at the game during and after a video.
 */
#include "desktop/standin/DesktopJavaSide.h"
#include "pages/UIPopupGameOverContinuePage.h"

#include "PagesFixture.h"

#include "platform/AdsManager.h"
#include "services/AudioManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The continue page against the desktop stand-in of the Java side, networks configured as start-up does.
class ContinueOnDesktopTest : public ::testing::Test {
protected:
    // The order matters: the Java side is installed before the networks are configured, and the
    // ads get a moment of rig time before the page opens.
    void start(AdStandIn::Mode mode) {
        DesktopJavaSide::Options options;
        options.ads = mode;
        options.packageName = "com.example.game";
        javaSide = &DesktopJavaSide::install(options);
        AdsManager::getInstance().configureNetworks(AdsManager::Market::DEFAULT);
        fixture.rig().advance(0.1);
        page = fixture.present(UIPopupGameOverContinuePage::create(
            [this](engine::Ref*) { calls.push_back("end"); }, [this](engine::Ref*) { calls.push_back("continue"); }));
    }
    // The destructor body runs before the members go, so the Java side is removed while the
    // fixture still exists.
    ~ContinueOnDesktopTest() override { DesktopJavaSide::uninstall(); }

    PagesFixture fixture;
    DesktopJavaSide* javaSide = nullptr;
    UIPopupGameOverContinuePage* page = nullptr;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(ContinueOnDesktopTest, ThePlaceholderVideoPlaysAndTheGameGoesOn) {
    start(AdStandIn::Mode::Normal);
    ASSERT_TRUE(AdsManager::getInstance().isVideoReady());
    fixture.tapOn("continue", page);
    fixture.rig().advance(0.1);
    EXPECT_NE(javaSide->ads().placeholder(), nullptr);
    EXPECT_TRUE(Game::getInstance()->isVideoPlaying());
    // The 0.1 seconds above stopped in the middle of the video; this step goes past its end.
    fixture.rig().advance(AdStandIn::SHOW_SECONDS + 0.2);
    EXPECT_EQ(javaSide->ads().placeholder(), nullptr);
    EXPECT_THAT(calls, ElementsAre("continue"));
    EXPECT_FALSE(Game::getInstance()->isVideoPlaying());
    EXPECT_FALSE(AudioManager::getInstance().isSfxMuted());
}

TEST_F(ContinueOnDesktopTest, AFailingPlaceholderVideoIsToldAndTheOfferStays) {
    start(AdStandIn::Mode::Fail);
    fixture.tapOn("continue", page);
    fixture.rig().advance(0.2);
    EXPECT_EQ(fixture.messages.size(), 1u);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(Game::getInstance()->isVideoPlaying());
}

TEST_F(ContinueOnDesktopTest, WithNoAdsAtAllTheForcedInterstitialFailsQuietly) {
    start(AdStandIn::Mode::None);
    EXPECT_FALSE(AdsManager::getInstance().isVideoReady());
    fixture.tapOn("continue", page);
    fixture.rig().advance(0.2);
    // Unlike the failing video, this case shows no message.
    EXPECT_THAT(fixture.messages, IsEmpty());
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(Game::getInstance()->isVideoPlaying());
    EXPECT_TRUE(page->isVisible());
}
