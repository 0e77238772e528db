/*
 * Stateless helpers for menu buttons: the sound switch lives in the audio manager, links go out
 * through the platform helper and the share text is put together from the locale manager's
 * strings.
 */
#include "scenes/MenuActions.h"

#include "model/GameRandom.h"
#include "platform/CommonFunction.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"

#include <vector>

namespace {

constexpr long kShareWordings = 4;

} // namespace

namespace MenuActions {

void toggleSound(const char* music) {
    AudioManager& audio = AudioManager::getInstance();
    if (audio.getAudio()) {
        audio.stopAll();
        audio.setAudio(false);
        return;
    }
    // Enabled first, so the click and the music are both requested with sound on.
    audio.setAudio(true);
    playButtonSound();
    audio.playBgm(music, true);
}

void openMoreApps() {
    CommonFunction& platform = CommonFunction::getInstance();
    if (platform.isUrlPreLoaded()) {
        platform.showPreLoadedUrl();
    } else {
        platform.openUrl(LocaleManager::getInstance().getString("URL_MOREAPP_ANDROID"), true);
    }
}

std::string shareText() {
    const LocaleManager& texts = LocaleManager::getInstance();
    // The remainder picks the wording: a draw of 10 gives 2.
    const int wording = static_cast<int>(GameRandom::next() % kShareWordings);
    return texts.getString("TEXT_SHARE_DESC", std::vector<int>{wording}) + "\n" + texts.getString("TEXT_SHARE_NAME");
}

} // namespace MenuActions
