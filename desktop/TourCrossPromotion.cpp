/*
 * Lets the tour wait for answers that arrive in real time while the game's own clock stands still.
 * Both steps poll through waitUntil and turn a timeout into a failure of the walk, and both do
 * nothing once the walk has failed.
 */
#include "desktop/TourCrossPromotion.h"

#include "desktop/TourInput.h"
#include "desktop/TourWalk.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/AdsManager.h"

#include <chrono>
#include <functional>
#include <thread>

using TourInput::director;

namespace {

constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPause = std::chrono::milliseconds(10);

// Tests before it sleeps, so a condition that already holds costs no time. The step of 0 seconds
// keeps frames running without moving animations on. After 10 seconds it gives up with false.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPause);
        director().step(0);
    }
    return true;
}

} // namespace

void waitForHouseAds(TourWalk& walk) {
    if (!walk.failed() && !waitUntil([] { return AdsManager::getInstance().getHasDialogAds(); })) {
        walk.fail("the development server's device report did not allow the cross promotion");
    }
}

void shootCrossPromotion(TourWalk& walk) {
    if (walk.failed()) {
        return;
    }
    // Asks the manager anew at each poll, because the promotion may not exist yet when the waiting
    // starts.
    const auto shown = [] {
        const AdsCrossPromotion* promotion = AdsManager::getInstance().getCrossPromotion();
        return promotion != nullptr && promotion->isShown();
    };
    if (!waitUntil(shown)) {
        walk.fail("could not reach the cross promotion");
        return;
    }
    // Its pop-up animation.
    director().advance(0.4);
    AdsCrossPromotion* promotion = AdsManager::getInstance().getCrossPromotion();
    walk.shoot("cross-promotion");
    walk.tap(TourInput::findNamed(promotion->getLayer(), "close"), "the cross promotion's close button");
    director().advance(0.4);
}
