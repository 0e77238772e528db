/*
 * Drives the page offered at game over through a recording ad bridge and checks what each ad
 * outcome does to the game, the sound and the registered listeners. SetUp presents a fresh page,
 * then a test taps one of its buttons and plays events such as Started, Reward and Closed on the
 * bridge in place of an ad network. Both page callbacks append to one list, so a test sees which
 * of them ran, in what order and how often. Advancing the rig's clock by small amounts shows the
 * delayed continue before and after it is due.
 */
#include "pages/UIPopupGameOverContinuePage.h"

#include "PagesFixture.h"

#include "model/GameManager.h"
#include "platform/AdSettings.h"
#include "platform/AdsManager.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"

#include "engine/core/UserDefault.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Event = CommonFunction::AdsEvent;

constexpr const char* kMusic = "sounds/NSR-468-18.mp3";
constexpr const char* kEffect = "sounds/S071-0611.mp3";

class ContinuePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Music has to be running before an ad starts: musicPlaying() is how the tests tell that
        // the ad paused the sound and that its end brought it back.
        AudioManager::getInstance().playBgm(kMusic, true);
        // A callback that receives a sender is logged with a "(sender)" suffix, so the plain "end"
        // and "continue" expected below also check that the page passes null.
        page = fixture.present(UIPopupGameOverContinuePage::create(
            [this](engine::Ref* sender) { calls.push_back(sender == nullptr ? "end" : "end(sender)"); },
            [this](engine::Ref* sender) { calls.push_back(sender == nullptr ? "continue" : "continue(sender)"); }));
    }

    void tapContinue() { fixture.tapOn("continue", page); }
    // Asks the engine for the state of the track's id, so a paused track counts as not playing.
    bool musicPlaying() const {
        const AudioManager& audio = AudioManager::getInstance();
        return engine::AudioEngine::current().getState(audio.getBgmId()) == engine::AudioEngine::State::Playing;
    }
    // Sound back on, effects unmuted, the hub's flag down.
    void expectRestored(const char* when) {
        EXPECT_TRUE(musicPlaying()) << when;
        EXPECT_FALSE(AudioManager::getInstance().isSfxMuted()) << when;
        // An effect is really started here, since the flag alone would not prove that sound gets
        // through; any id but NO_SOUND does.
        EXPECT_NE(AudioManager::getInstance().playSfx(kEffect, false), AudioManager::NO_SOUND) << when;
        EXPECT_FALSE(Game::getInstance()->isVideoPlaying()) << when;
    }
    AdsManager& ads() { return AdsManager::getInstance(); }

    PagesFixture fixture;
    // Bound to a member of fixture, so it must be declared after it: members are initialized in
    // the order of their declaration.
    RecordingAdsBridge& bridge = fixture.bridge;
    // A plain pointer that does not keep the page alive; the test that removes the page sets it to
    // null.
    UIPopupGameOverContinuePage* page = nullptr;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(ContinuePageTest, AReadyVideoPlaysOnTheNetworkOfTheDeviceLanguage) {
    struct Case {
        int language;
        const char* shown;
    };
    const Case cases[] = {
        {JAPANESE, "showAdfurikunVideo"}, {ENGLISH, "showAdmobVideo"}, {CHINESE_SIMPLIFIED, "showAdmobVideo"}};
    // Only the AdMob flag is up, yet Japanese still gets the Adfurikun video: readiness decides
    // whether a video is shown, the device language decides which network shows it.
    bridge.admobReady = true;
    for (const Case& c : cases) {
        fixture.deviceLanguage = c.language;
        bridge.calls.clear();
        tapContinue();
        EXPECT_THAT(bridge.callsStartingWith("show"), ElementsAre(c.shown)) << c.language;
        EXPECT_EQ(ads().getAdsVideoListener(), page);
        // Ends the running video without a reward. The page stays on offer, and the next case can
        // show its own video, which would be ignored while this one was still running.
        bridge.playVideo(Event::Closed);
    }
}

TEST_F(ContinuePageTest, ARewardedVideoContinuesTheGameFiftyMillisecondsAfterItCloses) {
    bridge.admobReady = true;
    tapContinue();
    EXPECT_FALSE(musicPlaying()) << "paused before the ad";
    EXPECT_TRUE(Game::getInstance()->isVideoPlaying());
    EXPECT_EQ(AudioManager::getInstance().playSfx(kEffect, false), AudioManager::NO_SOUND) << "effects muted";

    bridge.playVideo(Event::Started);
    // A resume that arrives in the middle of the video must not lift the pause taken for the ad.
    AudioManager::getInstance().resumeAll(false);
    EXPECT_FALSE(musicPlaying()) << "a hard pause while the video plays";
    // The reward only marks the page as rewarded; the continue waits for the close.
    bridge.playVideo(Event::Reward);
    EXPECT_TRUE(page->isRewarded());
    bridge.playVideo(Event::Closed);
    expectRestored("after the close");
    EXPECT_EQ(ads().getAdsVideoListener(), nullptr);
    EXPECT_EQ(ads().getAdsInterstitialListener(), nullptr);
    EXPECT_THAT(calls, IsEmpty()) << "not within the close";
    // 0.03 s is short of the 50 ms delay and 0.03 + 0.04 = 0.07 s is past it, so the callback
    // falls due between the two checks.
    fixture.rig().advance(0.03);
    EXPECT_THAT(calls, IsEmpty());
    fixture.rig().advance(0.04);
    EXPECT_THAT(calls, ElementsAre("continue"));
    // A whole second more shows that the continue fires once and does not repeat.
    fixture.rig().advance(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ContinuePageTest, ASkippedVideoGivesNoContinueAndThePageKeepsOffering) {
    bridge.adfurikunReady = true;
    tapContinue();
    bridge.playVideo(Event::Started);
    // No Reward came before this close, so no continue is scheduled; the 0.5 s below is ten times
    // the delay.
    bridge.playVideo(Event::Closed);
    fixture.rig().advance(0.5);
    EXPECT_THAT(calls, IsEmpty());
    expectRestored("after a skip");
    EXPECT_EQ(ads().getAdsVideoListener(), page) << "still registered until the next tap or the end";
    EXPECT_THAT(fixture.messages, IsEmpty());
    EXPECT_TRUE(page->isVisible());

    fixture.tapOn("end", page);
    EXPECT_THAT(calls, ElementsAre("end"));
    EXPECT_EQ(ads().getAdsVideoListener(), nullptr);
}

TEST_F(ContinuePageTest, WithoutAVideoAForcedInterstitialStandsInAndItsCloseAlwaysContinues) {
    // No ready flag is set on the bridge, which is what makes the page fall back to an
    // interstitial.
    fixture.deviceLanguage = JAPANESE;
    tapContinue();
    EXPECT_THAT(bridge.callsStartingWith("show"), ElementsAre(std::string("showAdfurikunInterstitial(") +
                                                              AdSettings::ADFURIKUN_INTERSTITIAL_ID + "|forced)"));
    EXPECT_EQ(ads().getAdsInterstitialListener(), page);
    bridge.playInterstitial(Event::Failed);
    expectRestored("after a failed interstitial");
    EXPECT_THAT(fixture.messages, IsEmpty()) << "an interstitial fails silently";

    fixture.deviceLanguage = ENGLISH;
    bridge.calls.clear();
    // mayPause() followed by pause() puts the hub on hold, where an unforced interstitial is
    // dropped.
    ads().mayPause();
    ads().pause();
    tapContinue();
    EXPECT_THAT(bridge.callsStartingWith("show"),
                ElementsAre(std::string("showAdmobInterstitial(") + AdSettings::ADMOB_INTERSTITIAL_UNIT + "|forced)"))
        << "forced past the hold";
    bridge.playInterstitial(Event::Started);
    bridge.playInterstitial(Event::Closed);
    expectRestored("after the interstitial");
    fixture.rig().advance(0.06);
    // One entry for two taps: the closed interstitial continued the game, the failed one did not.
    EXPECT_THAT(calls, ElementsAre("continue"));
}

TEST_F(ContinuePageTest, AFailedVideoIsToldInAMessageBoxAndTheOfferStays) {
    bridge.admobReady = true;
    tapContinue();
    bridge.playVideo(Event::Failed);
    const LocaleManager& texts = LocaleManager::getInstance();
    // A box is recorded as its two texts joined by a bar. Comparing the whole list also shows that
    // the failure is told once.
    EXPECT_THAT(fixture.messages,
                ElementsAre(texts.getString("TEXT_NOTICE") + "|" + texts.getString("TEXT_VIDEO_PLAYBACK_FAILED")));
    expectRestored("after a failed video");
    fixture.rig().advance(0.5);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(ads().isVideoShowing());
}

TEST_F(ContinuePageTest, TheEndTapClearsBothListenersAndCallsOnlyTheEnd) {
    fixture.tapOn("end", page);
    EXPECT_THAT(calls, ElementsAre("end"));
    EXPECT_EQ(ads().getAdsVideoListener(), nullptr);
    EXPECT_EQ(ads().getAdsInterstitialListener(), nullptr);
    EXPECT_THAT(bridge.callsStartingWith("show"), IsEmpty());
    EXPECT_EQ(fixture.played(ToolkitFixture::BUTTON_SOUND), 1u);
}

TEST_F(ContinuePageTest, AfterAFailedInterstitialAndTheEndTapALaterInterstitialCloseContinuesNothing) {
    tapContinue();
    bridge.playInterstitial(Event::Failed);
    // The failed interstitial leaves the page registered. If the end tap did not clear that slot,
    // the later close would reach the page and continue a game that is over.
    ASSERT_EQ(ads().getAdsInterstitialListener(), page);
    fixture.tapOn("end", page);
    EXPECT_EQ(ads().getAdsInterstitialListener(), nullptr);
    bridge.playInterstitial(Event::Started); // the game end's own interstitial, say
    bridge.playInterstitial(Event::Closed);
    fixture.rig().advance(0.1);
    EXPECT_THAT(calls, ElementsAre("end")) << "a finished game must not continue";
}

TEST_F(ContinuePageTest, TheAdsMuteIsNeverSavedSoARestartMidAdKeepsTheEffects) {
    bridge.admobReady = true;
    tapContinue();
    // The mute for the ad is kept apart from the player's switch: the stored key and getSfx() both
    // stay true while effects are silent.
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("KEY_AUDIO_SFX", true));
    EXPECT_TRUE(AudioManager::getInstance().getSfx()) << "the player's switch is untouched";

    // The process dies while the ad is up.
    fixture.toolkit.sandbox().restart();
    // Dropping the singleton makes the next getInstance() build a new one from the stored
    // settings, as a new process would.
    AudioManager::destroyInstance();
    EXPECT_TRUE(AudioManager::getInstance().getSfx());
    EXPECT_FALSE(AudioManager::getInstance().isSfxMuted());
    EXPECT_NE(AudioManager::getInstance().playSfx(kEffect, false), AudioManager::NO_SOUND);
}

TEST_F(ContinuePageTest, APageDestroyedWhileRegisteredIsNeverCalledAgainAndOtherListenersStay) {
    bridge.admobReady = true;
    tapContinue();
    // Someone else listens to interstitials meanwhile.
    struct Other : AdsInterstitialListener {
        void onAdsInterstitialStarted() override {}
        void onAdsInterstitialClosed() override { ++closed; }
        int closed = 0;
    } other;
    ads().setAdsInterstitialListener(&other);
    page->removeFromParent();
    page = nullptr;
    fixture.rig().step(2);
    // A destroyed page may clear a slot only if the slot still points at it: the video slot
    // becomes null, the interstitial slot keeps the other listener.
    EXPECT_EQ(ads().getAdsVideoListener(), nullptr);
    EXPECT_EQ(ads().getAdsInterstitialListener(), &other);
    bridge.playVideo(Event::Reward);
    bridge.playVideo(Event::Closed);
    bridge.playInterstitial(Event::Closed);
    fixture.rig().advance(0.2);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(other.closed, 1);
    // other lives on this test's stack and is gone before the fixture is, so the hub's pointer to
    // it is cleared first.
    ads().setAdsInterstitialListener(nullptr);
}

TEST_F(ContinuePageTest, ItIsOfferedOnlyForABoardThatAShuffleCanFree) {
    BlockPuzzleManager& board = *fixture.gameManager().getBlockPuzzleManager();
    // Sixteen different levels hold no equal pair in any arrangement, so a shuffle cannot help.
    board.placeLevels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_FALSE(UIPopupGameOverContinuePage::isOffered(fixture.gameManager()));
    // In rows of four this is a checkerboard of 1 and 2: no equal neighbours now, but a shuffle
    // can bring some together.
    board.placeLevels({1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1});
    EXPECT_TRUE(UIPopupGameOverContinuePage::isOffered(fixture.gameManager()));
}

TEST_F(ContinuePageTest, ThePageShowsItsQuestionInTheGameLanguage) {
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
    auto* question = dynamic_cast<engine::Label*>(fixture.find("question", page));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getString(), LocaleManager::getInstance().getString("TEXT_ASK_VIDEO_CONTINUE"));
    // The check above would also pass if the key had no text and came back as itself, so the key
    // is ruled out here.
    EXPECT_NE(question->getString(), "TEXT_ASK_VIDEO_CONTINUE");
}
