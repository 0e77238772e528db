/*
 * Drives the web view adverts, the click ad and the more apps page through AdsManager and checks
 * what reaches the engine::WebView behind each. A test creates an ad under a numeric id, plays the
 * part of the page by calling navigate, failLoading or finishLoading on the view, and then reads
 * the URLs opened outside and the bridge calls that the fixture recorded. The boolean from
 * navigate tells whether the view itself may load the address. Delays are tested by advancing the
 * rig's clock, not by waiting.
 */
#include "platform/AdsWebView.h"
#include "platform/AdsClick.h"

#include "AdsFixture.h"

#include "platform/AdSettings.h"

#include "engine/core/WebView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts both outcomes rather than setting flags, so that a reward reported twice can be told from
// one reported once.
class ClickRecorder : public AdsClickListener {
public:
    void onAdsClickOK() override { ++ok; }
    void onAdsClickNG() override { ++ng; }
    int ok = 0;
    int ng = 0;
};

class AdsWebViewTest : public ::testing::Test {
protected:
    AdsFixture fixture;
    // Refers into fixture and must stay declared after it, because members are initialized in
    // declaration order.
    AdsManager& ads = fixture.ads();
    const std::string houseAdPage = std::string("https://") + AdSettings::HOUSE_AD_HOST + "/ad";
    // Index 2 needs at least three entries in the host list; shortening that list breaks this
    // line.
    const std::string imobilePage = std::string("https://") + AdSettings::IMOBILE_AD_HOSTS[2] + "/spot";
};

} // namespace

TEST_F(AdsWebViewTest, AWebViewAdKeepsAdPagesInsideAndSendsOtherHostsToTheBrowser) {
    ads.createWebViewAds(4, houseAdPage, {300, 250}, {320, 500});
    AdsWebView* ad = ads.findWebViewAd(4);
    ASSERT_NE(ad, nullptr);
    engine::WebView* view = ad->getWebView();
    EXPECT_THAT(view->getLoadedUrls(), ElementsAre(houseAdPage));
    EXPECT_EQ(view->getTag(), 4);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->isBackgroundTransparent());

    EXPECT_TRUE(view->navigate(imobilePage));
    // The house ad host stands only in the query here, while the real host is shop.example. A
    // check that searched the whole address for a known host would wrongly keep this page inside
    // the ad.
    EXPECT_FALSE(view->navigate("https://shop.example/?from=" + std::string(AdSettings::HOUSE_AD_HOST)));
    EXPECT_THAT(fixture.opened, ElementsAre("https://shop.example/?from=" + std::string(AdSettings::HOUSE_AD_HOST)));
    EXPECT_EQ(view->getLoadedUrls().back(), imobilePage) << "it stays on its page";
    EXPECT_TRUE(ads.isPausePending());
}

TEST_F(AdsWebViewTest, WhileAwayOrAfterAFailedHouseAdLoadTheAdReloadsThirtySecondsLaterInNoScene) {
    ads.createWebViewAds(1, houseAdPage, {300, 250}, {320, 500});
    AdsWebView* ad = ads.findWebViewAd(1);
    engine::WebView* view = ad->getWebView();
    ads.pause();
    // The same address was accepted in the test above. While paused it is refused and not passed
    // to the browser either; what remains is a reload scheduled for later.
    EXPECT_FALSE(view->navigate(imobilePage));
    EXPECT_THAT(fixture.opened, IsEmpty());
    // The two steps bracket the delay: 29.5 seconds is still too early, 30.5 is past thirty. The
    // further 31 seconds below show that the reload happens once and does not repeat.
    fixture.rig.advance(29.5);
    EXPECT_EQ(view->getReloadCount(), 0);
    fixture.rig.advance(1.0);
    EXPECT_EQ(view->getReloadCount(), 1) << "the view is in no scene; the scheduler reloads it";
    fixture.rig.advance(31);
    EXPECT_EQ(view->getReloadCount(), 1);

    ads.resume();
    // A failure reported for some other address must not schedule a reload; the failure of the
    // house ad page itself does.
    view->failLoading("https://elsewhere.example/");
    EXPECT_FALSE(ad->isReloadScheduled());
    view->failLoading(houseAdPage);
    EXPECT_TRUE(ad->isReloadScheduled());
    fixture.rig.advance(30.5);
    EXPECT_EQ(view->getReloadCount(), 2);
}

TEST_F(AdsWebViewTest, ShownAdsSitAboveTheSceneAndAFinishedPageIsZoomedToItsWidth) {
    ads.createWebViewAds(2, houseAdPage, {320, 100}, {320, 60});
    engine::WebView* view = ads.findWebViewAd(2)->getWebView();
    ads.showWebViewAds(fixture.rig.scene(), 2);
    EXPECT_EQ(view->getParent(), fixture.rig.scene());
    EXPECT_EQ(view->getLocalZOrder(), AdsManager::WEB_VIEW_Z);
    EXPECT_TRUE(ads.isWebViewAdsVisible(2));
    view->finishLoading(houseAdPage);
    // Stops the test here if no script was evaluated, since the next line indexes the list.
    ASSERT_EQ(view->getEvaluatedScripts().size(), 2u);
    EXPECT_NE(view->getEvaluatedScripts()[0].find("zoom = (320.000000 / (320.000000 *"), std::string::npos);

    // The two hide calls differ in effect. With false the view turns invisible but the ad still
    // counts as shown; with the id 2 the view leaves its parent and the ad is no longer wanted.
    ads.hideWebViewAds(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(ads.isWebViewAdsVisible(2)) << "hidden for a moment, still wanted";
    ads.hideWebViewAds(2);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_FALSE(ads.isWebViewAdsVisible(2));
    EXPECT_FALSE(ads.isWebViewAdsVisible(99));
}

TEST_F(AdsWebViewTest, AClickAdReportsOneRewardAndClearsTheScreenWhileItIsUp) {
    ClickRecorder recorder;
    ads.setAdsClickListener(&recorder);
    ads.configureNetworks(AdsManager::Market::DEFAULT);
    ads.showBanner(0);
    ads.createWebViewAds(1, houseAdPage, {300, 250}, {320, 500});
    ads.showWebViewAds(fixture.rig.scene(), 1);
    const std::string page = "https://click.example/click-reward/start";
    ads.createClickAd(3, page, {600, 800}, {320, 512});
    AdsClick* click = ads.findClickAd(3);
    // Drops the calls made during setup, so that the lists compared below hold only what the click
    // ad causes.
    fixture.bridge.calls.clear();

    ads.showClickAd(fixture.rig.scene(), 3);
    EXPECT_TRUE(ads.getClickAdReward());
    EXPECT_EQ(click->getWebView()->getParent(), fixture.rig.scene());
    EXPECT_THAT(fixture.bridge.calls, ElementsAre("hideAdmobBanner(0)", "hideAdmobBanner(1)"));
    EXPECT_FALSE(ads.findWebViewAd(1)->getWebView()->isVisible());
    ads.showClickAd(fixture.rig.scene(), 3);
    EXPECT_EQ(fixture.bridge.calls.size(), 2u) << "a second show while one is up does nothing";

    engine::WebView* view = click->getWebView();
    EXPECT_TRUE(view->navigate(page + "/step"));
    EXPECT_FALSE(view->navigate("https://click.example/done_OK"));
    EXPECT_FALSE(view->navigate("https://click.example/done_OK"));
    // Showing the ad makes one reward pending and the first done_OK uses it up, so the count stays
    // at 1. A done_NG is still reported afterwards.
    EXPECT_EQ(recorder.ok, 1) << "the second finds no reward pending";
    EXPECT_FALSE(view->navigate("https://click.example/done_NG"));
    EXPECT_EQ(recorder.ng, 1);
    EXPECT_FALSE(view->navigate("https://store.example/app"));
    EXPECT_THAT(fixture.opened, ElementsAre("https://store.example/app"));

    fixture.bridge.calls.clear();
    ads.hideClickAd();
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(view->getLoadedUrls().back(), page) << "the next showing starts fresh";
    // Both banners were hidden, but only banner 0 had been shown before, so only that one comes
    // back.
    EXPECT_THAT(fixture.bridge.calls, ElementsAre("showAdmobBanner(0)"));
    EXPECT_TRUE(ads.findWebViewAd(1)->getWebView()->isVisible());
}

TEST_F(AdsWebViewTest, TheMoreAppsPageShownTwiceMovesToTheNewParentAndHidingTakesItAway) {
    ads.createMoreApp(houseAdPage);
    engine::WebView* view = ads.getMoreAppView();
    ASSERT_NE(view, nullptr);
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    fixture.rig.scene()->addChild(first);
    fixture.rig.scene()->addChild(second);
    ads.showMoreApp(first);
    // The view still hangs under the first node at this point, so showing it again has to detach
    // it before adding it to the second.
    ads.showMoreApp(second);
    EXPECT_EQ(view->getParent(), second);
    EXPECT_TRUE(first->getChildren().empty()) << "one view, one parent";
    EXPECT_TRUE(view->isVisible());
    ads.hideMoreApp();
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_TRUE(second->getChildren().empty());
}
