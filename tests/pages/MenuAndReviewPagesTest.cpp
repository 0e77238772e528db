/*
 * Taps the buttons of the menu and review pages and checks which callbacks run, with what sender,
 * which steps or icons show, and how often the button sound plays. The callbacks come from CallLog
 * and write to one shared list, so the list also shows their order. Where a test passes
 * sceneSoundSwitch, the sound button changes the real AudioManager as a scene would, and the
 * page's icons have to follow.
 */
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupMenuPage.h"
#include "pages/UIPopupReviewPage.h"

#include "PagesFixture.h"

#include "model/GameManager.h"
#include "services/AudioManager.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records which callback ran, with "(null)" or "(page)" for the sender.
class CallLog {
public:
    UIPopupPage::Callback operator()(const std::string& name) {
        // The name is copied, but the log is reached through this, so the log must stay in place
        // while a page can still be tapped.
        return [this, name](engine::Ref* sender) {
            calls.push_back(name + (sender == nullptr ? "(null)" : "(page)"));
        };
    }
    std::vector<std::string> calls;
};

// The scenes' sound handler: off stops everything; on plays the button sound and the music again.
UIPopupPage::Callback sceneSoundSwitch(std::vector<std::string>& calls) {
    return [&calls](engine::Ref*) {
        calls.push_back("sound(null)");
        AudioManager& audio = AudioManager::getInstance();
        // Goes by the state found at the tap, so two taps bring the sound back to where it began.
        if (audio.getAudio()) {
            audio.stopAll();
            audio.setAudio(false);
        } else {
            audio.setAudio(true);
        }
    };
}

class MenuPageTest : public ::testing::Test {
protected:
    PagesFixture fixture;
    CallLog log;
};

} // namespace

TEST_F(MenuPageTest, EachTitleMenuButtonCallsOnlyItsOwnCallbackOncePerTap) {
    auto* page = fixture.present(UIPopupMenuPage::create(log("close"), log("shop"), sceneSoundSwitch(log.calls),
                                                         log("moreApps"), log("share"), log("language")));
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
    const struct {
        const char* button;
        const char* call;
    } cases[] = {{"shop", "shop(null)"},
                 {"more_apps", "moreApps(null)"},
                 {"share", "share(null)"},
                 {"language", "language(null)"},
                 {"close", "close(null)"}};
    for (const auto& c : cases) {
        log.calls.clear();
        fixture.tapOn(c.button, page);
        // ElementsAre wants exactly this one entry, so a second call or another button's callback
        // fails as well; that is why the log is emptied before each tap.
        EXPECT_THAT(log.calls, ElementsAre(c.call)) << c.button;
    }
    EXPECT_EQ(fixture.played(ToolkitFixture::BUTTON_SOUND), 5u);
}

TEST_F(MenuPageTest, TheSoundIconsFollowTheSwitchTheSceneFlipped) {
    auto* page = fixture.present(
        UIPopupGameMenuPage::create(log("close"), log("shop"), log("title"), sceneSoundSwitch(log.calls)));
    EXPECT_TRUE(page->getSoundOnIcon()->isVisible());
    EXPECT_FALSE(page->getSoundOffIcon()->isVisible());
    fixture.tapOn("sound", page);
    EXPECT_FALSE(page->getSoundOnIcon()->isVisible());
    EXPECT_TRUE(page->getSoundOffIcon()->isVisible());
    EXPECT_EQ(fixture.played(ToolkitFixture::BUTTON_SOUND), 0u) << "the page itself plays nothing";
    fixture.tapOn("sound", page);
    EXPECT_TRUE(page->getSoundOnIcon()->isVisible());
    EXPECT_FALSE(page->getSoundOffIcon()->isVisible());
    EXPECT_THAT(log.calls, ElementsAre("sound(null)", "sound(null)"));

    log.calls.clear();
    fixture.tapOn("title_button", page);
    EXPECT_THAT(log.calls, ElementsAre("title(null)"));
}

TEST_F(MenuPageTest, ThePointsReadWithoutASpaceWhenOpenedAndWithOneAfterAPurchase) {
    // Adding the difference brings the balance to 1200 whatever it was: from 500, for example, 700
    // are added.
    fixture.gameManager().addCoin(1200 - fixture.gameManager().getCoin());
    auto* page = fixture.present(UIPopupMenuPage::create(log("close"), log("shop"), log("sound"), log("moreApps"),
                                                         log("share"), log("language")));
    EXPECT_EQ(page->getPointLabel()->getString(), "1200pt");
    fixture.gameManager().addCoin(-200);
    page->refresh();
    EXPECT_EQ(page->getPointLabel()->getString(), "1000pt");
    const engine::Node* icon = fixture.find("point_icon", page);
    // Half the width taken from the label's x gives the left edge of a label placed by its centre,
    // and the icon's x must lie before that edge however wide the number is.
    EXPECT_LT(icon->getPositionX(),
              page->getPointLabel()->getPositionX() - page->getPointLabel()->getContentSize().width / 2);
}

TEST_F(MenuPageTest, ReviewYesThenNotNowClosesWithoutOpeningAnything) {
    auto* page = fixture.present(UIPopupReviewPage::create(log("close"), log("review"), log("email")), 3015);
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
    EXPECT_TRUE(page->getAskStep()->isVisible());
    EXPECT_FALSE(page->getReviewStep()->isVisible());
    // The step is passed along with the name, so the button is looked up inside that step and not
    // in the whole page.
    fixture.tapOn("yes", page->getAskStep());
    EXPECT_FALSE(page->getAskStep()->isVisible());
    EXPECT_TRUE(page->getReviewStep()->isVisible());
    EXPECT_FALSE(page->getMailStep()->isVisible());
    EXPECT_THAT(log.calls, IsEmpty());
    fixture.tapOn("not_now", page->getReviewStep());
    EXPECT_THAT(log.calls, ElementsAre("close(null)"));
}

TEST_F(MenuPageTest, ReviewNoLeadsToTheMailOfferAndTheRateButtonToTheStore) {
    auto* page = fixture.present(UIPopupReviewPage::create(log("close"), log("review"), log("email")), 3015);
    fixture.tapOn("no", page->getAskStep());
    EXPECT_TRUE(page->getMailStep()->isVisible());
    EXPECT_FALSE(page->getReviewStep()->isVisible());
    fixture.tapOn("mail", page->getMailStep());
    // The mail and rate buttons hand over the page as sender, while the close callback gets null.
    EXPECT_THAT(log.calls, ElementsAre("email(page)"));
    // One sound for the answer and one for the mail button: a tap that only changes the step
    // sounds like any other.
    EXPECT_EQ(fixture.played(ToolkitFixture::BUTTON_SOUND), 2u);

    auto* second = fixture.present(UIPopupReviewPage::create(log("close"), log("review"), log("email")), 3016);
    fixture.tapOn("yes", second->getAskStep());
    fixture.tapOn("rate", second->getReviewStep());
    // The log was not emptied for the second page, so the first page's entry still leads the list.
    EXPECT_THAT(log.calls, ElementsAre("email(page)", "review(page)"));
}
