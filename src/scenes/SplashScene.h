#pragma once

#include "engine/core/Scene.h"

#include <string>
#include <vector>

// The first scene. Its init does the start-up work (notification permission, the game language
// saved, every sprite sheet loaded, every sound preloaded, the splash picture, the game-services
// sign-in); it shows for three seconds, fades to the title and, as it leaves, asks for the title's
// cross-promotion banner. Nothing on it can be touched.
//
// A missing sheet, sound or picture never stops the start: its frames show empty and it is logged.
class SplashScene : public engine::Scene {
public:
    static constexpr double SHOW_SECONDS = 3.0;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr const char* PICTURE = "splash.png";
    static constexpr const char* CROSS_PROMOTION_PATH = "ad/top/banner.php?os=android&pn=com.velmora.kobaru&cat=3&l=";

    static SplashScene* create();

    // The fifteen sheets in load order; the last is the language sheet (there is no English one: every
    // language but the two Chinese ones takes the Japanese sheet).
    static std::vector<std::string> sheetFiles(int language);
    static std::string languageSheet(int language);
    // The house-ad banner request with "ja", "cn" (either Chinese) or "en".
    static std::string crossPromotionUrl(int language);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void gotoTitle();

private:
    static void loadSheets(int language);
    static void preloadSounds();
};
