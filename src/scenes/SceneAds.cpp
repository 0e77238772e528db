/*
 * Forwards the scenes' ad requests to installed callbacks held in one process-wide state. Each
 * request goes through callOrReport(), which calls the entry if it is set and otherwise logs the
 * request's name the first time.
 */
#include "scenes/SceneAds.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <set>

namespace {

constexpr const char* kTag = "SceneAds";

struct State {
    SceneAds::Entries entries;
    std::set<std::string> reported;
};

State& state() {
    static State current;
    // A reset also forgets the reported names, so each can be logged once more.
    static const engine::ProcessState::Registration registration(
        "SceneAds entries", engine::ResetRegistry::Level::Application, [] { current = State{}; });
    return current;
}

template <typename Entry, typename... Args> void callOrReport(const Entry& entry, const char* name, Args&&... args) {
    if (entry) {
        entry(std::forward<Args>(args)...);
        return;
    }
    // insert() returns true in second only when the name is new. Without this test update(), which
    // scenes call every frame, would fill the log.
    if (state().reported.insert(name).second) {
        engine::Log::info(kTag, "%s: no ad manager installed; nothing is shown", name);
    }
}

} // namespace

void SceneAds::install(Entries entries) {
    state().entries = std::move(entries);
}

void SceneAds::showBanner(int id) {
    callOrReport(state().entries.showBanner, "showBanner", id);
}

void SceneAds::hideBanner(int id) {
    callOrReport(state().entries.hideBanner, "hideBanner", id);
}

void SceneAds::update(float dt, engine::Scene* scene) {
    callOrReport(state().entries.update, "update", dt, scene);
}

void SceneAds::showOtherAd() {
    callOrReport(state().entries.showOtherAd, "showOtherAd");
}

void SceneAds::createCrossPromotionAd(const std::string& url) {
    callOrReport(state().entries.createCrossPromotionAd, "createCrossPromotionAd", url);
}
