/*
 * Lets the player choose between watching an advertisement to play on and ending the game.
 * continueBtnCallback() silences the game, raises the video-playing flag and registers the page as
 * listener before it asks for an ad; the ad manager's callbacks then decide the outcome. For a
 * video, rewarded_ carries the result from the reward event to the close event, which schedules
 * the continue. The close and failure handlers of both ad kinds go through restoreAfterAd(), so
 * sound and flag come back whether or not the continue was earned.
 */
#include "pages/UIPopupGameOverContinuePage.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "model/GameManager.h"
#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "platform/AdSettings.h"
#include "platform/AdsManager.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/MessageBox.h"

using PageStyle::kCaptionColor;
using PageStyle::kContentZ;
using PageStyle::kControlZ;
using PageStyle::kTitleZ;

namespace {

bool onJapaneseDevice() {
    return AppEnvironment::deviceLanguage() == JAPANESE;
}

} // namespace

UIPopupGameOverContinuePage* UIPopupGameOverContinuePage::create(Callback end, Callback continueGame) {
    auto* page = engine::createAutoreleased<UIPopupGameOverContinuePage>();
    if (page != nullptr) {
        page->setup(std::move(end), std::move(continueGame));
        page->hide(false);
    }
    return page;
}

// A game without a board gets no offer.
bool UIPopupGameOverContinuePage::isOffered(const GameManager& gameManager) {
    const BlockPuzzleManager* board = gameManager.getBlockPuzzleManager();
    return board != nullptr && board->canShuffle();
}

UIPopupGameOverContinuePage::~UIPopupGameOverContinuePage() {
    // The ad manager outlives every page in play; during a process reset it may already be gone.
    AdsManager* ads = AdsManager::existing();
    if (ads == nullptr) {
        return;
    }
    // Without this the manager would keep a pointer to a destroyed page. Comparing first leaves
    // alone a listener that another object has registered since.
    if (ads->getAdsVideoListener() == this) {
        ads->setAdsVideoListener(nullptr);
    }
    if (ads->getAdsInterstitialListener() == this) {
        ads->setAdsInterstitialListener(nullptr);
    }
}

void UIPopupGameOverContinuePage::setup(Callback end, Callback continueGame) {
    ready_ = false;
    // The popup base gets no close callback here; ending the game runs end_ from
    // endGameBtnCallback() instead.
    setupPopupNode(UIPopupConstant::SMALL);
    setBgBtnOpacity(0);
    ads_ = &AdsManager::getInstance();
    game_ = Game::getInstance();
    continue_ = std::move(continueGame);
    end_ = std::move(end);
    rewarded_ = false;

    engine::Node* base = getBaseNode();
    PageParts::addSprite(base, TITLE_IMAGE, {-100, 200}, kTitleZ, "title");
    PageParts::addSprite(base, PICTURE_IMAGE, {0, 100}, kContentZ, "picture");
    engine::Label* question = engine::Label::createWithTTF(
        LocaleManager::getInstance().getString("TEXT_ASK_VIDEO_CONTINUE"), Game::getTxtFontName(), 18, {410, 80},
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    question->setTextColor(kCaptionColor);
    // A translation too long for the 410 by 80 area is drawn smaller instead of being cut off.
    question->setOverflow(engine::Label::Overflow::Shrink);
    question->setPosition(0, 30);
    question->setName("question");
    base->addChild(question, kControlZ);
    PageParts::addButton(
        base, CONTINUE_IMAGE, {-120, -90}, kContentZ, [this](engine::Ref* sender) { continueBtnCallback(sender); },
        "continue");
    PageParts::addButton(
        base, END_IMAGE, {120, -90}, kContentZ, [this](engine::Ref* sender) { endGameBtnCallback(sender); }, "end");
    ready_ = true;
}

void UIPopupGameOverContinuePage::continueBtnCallback(engine::Ref*) {
    playButtonSound();
    // Forgets a reward from an earlier attempt, so that closing the next video early cannot count
    // as earned.
    rewarded_ = false;
    AudioManager& audio = AudioManager::getInstance();
    audio.pauseAll(true);
    audio.setSfxMuted(true);
    if (game_ != nullptr) {
        game_->setVideoPlaying(true);
    }
    const bool japanese = onJapaneseDevice();
    if (ads_->isVideoReady()) {
        // The listener has to be in place before the ad is shown, or its first events could be
        // missed.
        ads_->setAdsVideoListener(this);
        if (japanese) {
            ads_->showVideoAdfurikun();
        } else {
            ads_->showVideoAdmob();
        }
        return;
    }
    ads_->setAdsInterstitialListener(this);
    if (japanese) {
        ads_->showInterstitialAdfurikun(AdSettings::ADFURIKUN_INTERSTITIAL_ID, true);
    } else {
        ads_->showInterstitialAdmob(AdSettings::ADMOB_INTERSTITIAL_UNIT, true);
    }
}

void UIPopupGameOverContinuePage::endGameBtnCallback(engine::Ref*) {
    playButtonSound();
    // Dropping the listeners first keeps a late ad event from scheduling a continue after the
    // player has chosen to end the game.
    clearListeners();
    if (end_) {
        const Callback end = end_;
        end(nullptr);
    }
}

void UIPopupGameOverContinuePage::onAdsVideoStarted() {
    AudioManager::getInstance().pauseAll(false);
}

void UIPopupGameOverContinuePage::onAdsVideoReward() {
    rewarded_ = true;
}

// The reward has to arrive before the close. A video closed without one only restores the sound
// and flag; the page stays registered, and the player can tap either button again.
void UIPopupGameOverContinuePage::onAdsVideoClosed() {
    restoreAfterAd();
    if (rewarded_) {
        clearListeners();
        continueSoon();
    }
}

void UIPopupGameOverContinuePage::onAdsVideoFailed() {
    const LocaleManager& texts = LocaleManager::getInstance();
    engine::MessageBox::show(texts.getString("TEXT_NOTICE"), texts.getString("TEXT_VIDEO_PLAYBACK_FAILED"));
    restoreAfterAd();
}

void UIPopupGameOverContinuePage::onAdsInterstitialClosed() {
    rewarded_ = true;
    clearListeners();
    // The continue is only scheduled here, so restoreAfterAd() on the next line has finished
    // before the game resumes.
    continueSoon();
    restoreAfterAd();
}

void UIPopupGameOverContinuePage::onAdsInterstitialFailed() {
    restoreAfterAd();
}

void UIPopupGameOverContinuePage::clearListeners() {
    ads_->setAdsVideoListener(nullptr);
    ads_->setAdsInterstitialListener(nullptr);
}

// Undoes the three things continueBtnCallback() does before an ad: the audio pause, the muted
// effects and the video-playing flag. A change to one of the two methods needs its counterpart in
// the other.
void UIPopupGameOverContinuePage::restoreAfterAd() {
    AudioManager& audio = AudioManager::getInstance();
    audio.resumeAll(true);
    audio.setSfxMuted(false);
    if (game_ != nullptr) {
        game_->setVideoPlaying(false);
    }
}

// The wait runs as an action on the page itself, which ties the captured pointer to the page's own
// life. The callback is copied before the call because it takes the page away.
void UIPopupGameOverContinuePage::continueSoon() {
    runAction(engine::sequence({engine::delay(CONTINUE_DELAY_SECONDS), engine::call([this] {
                                    if (continue_) {
                                        const Callback continueGame = continue_;
                                        continueGame(nullptr);
                                    }
                                })}));
}
