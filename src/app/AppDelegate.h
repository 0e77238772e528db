#pragma once

#include "engine/core/Application.h"

#include <cstdint>
#include <functional>

namespace engine {
class Scene;
}

// The engine's entry into the game: sets up the screen and the hub at launch, shows the first scene,
// and pauses or resumes the frame loop, sound and ads as the app leaves and returns. Every second
// return on which interstitials are allowed shows one. While a continue advertisement plays, sound,
// the interstitial and the promotion are left alone.
class AppDelegate : public engine::Application {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    static constexpr const char* VIEW_NAME = "Kobaru";
    static constexpr const char* DAILY_REMINDER_KEY = "DAILY_2100";

    // The scene launch runs first; without one launch shows nothing.
    static void setFirstSceneFactory(SceneFactory factory);

    // Minutes from the local time hour:minute to 21:00 of the following day.
    static int dailyReminderDelayMinutes(int hour, int minute);

    // 8 bits per colour channel and alpha, 24 depth and 8 stencil bits.
    engine::GLContextAttrs glContextAttrs() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    int32_t getForegroundCount() const { return foregroundCount_; }

private:
    void scheduleDailyReminder();
    void showReturnInterstitial();

    int32_t foregroundCount_ = 0;
};
