#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Button;
class ProgressBar;
class Ref;
} // namespace engine
class GameManager;
class SmartButton;

// The pause before a game: an animated "loading" caption and a gauge that fills in exactly 7 s while
// the loading banner is up; then the start button shows, with the random-recipe check box for a
// player who has bought a food. Start draws a new recipe when the option is on and opens the game
// scene.
class LoadingScene : public engine::Scene {
public:
    static constexpr const char* MUSIC = "sounds/NSR-468-18.mp3";
    static constexpr double WAIT_SECONDS = 7.0;
    static constexpr double CAPTION_FRAME_SECONDS = 0.3;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr int BANNER_ID = 1;
    static constexpr int ELEMENT_Z = 2000;
    static constexpr int BUTTON_Z = 3000;

    static LoadingScene* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    void startBtnCallback(engine::Ref* sender);
    void randomBtnCallback(engine::Ref* sender);

    SmartButton* getStartButton() const { return startButton_; }
    engine::Button* getCheckBoxOff() const { return checkBoxOff_; }
    engine::Button* getCheckBoxOn() const { return checkBoxOn_; }
    engine::ProgressBar* getGauge() const { return gauge_; }

private:
    void showStartButton();

    GameManager* gameManager_ = nullptr;
    engine::Button* checkBoxOff_ = nullptr;
    engine::Button* checkBoxOn_ = nullptr;
    SmartButton* startButton_ = nullptr;
    engine::ProgressBar* gauge_ = nullptr;
};
