/*
 * Plays entry 0 of SOUND_SFX_LIST, so reordering that list changes the click.
 */
#include "ui/ButtonSound.h"

#include "services/AudioManager.h"
#include "services/SoundList.h"

void playButtonSound() {
    AudioManager::getInstance().playSfx(SOUND_SFX_LIST[0], false);
}
