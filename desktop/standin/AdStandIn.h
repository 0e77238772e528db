#pragma once

#include "platform/CommonFunction.h"

#include "engine/core/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

// The ad networks on the desktop. Every outcome is reported on the main thread through the main-thread
// queue, never inside the call that caused it, as the Java side's callbacks arrive:
//
//   banner          a labelled strip centred on its requested place, shown and hidden by id
//   interstitial    create: ready. show: started, a full-screen placeholder with a countdown, closed
//                   after SHOW_SECONDS. Not created, another ad up, or mode None: failed.
//   rewarded video  create: ready. show: started, the placeholder, after SHOW_SECONDS reward, closed,
//                   then ready again (the next video loaded). Mode Fail: failed at once; mode None:
//                   never ready, and a show fails.
//
// The placeholder swallows every touch while it is up.
class AdStandIn {
public:
    enum class Mode { Normal, Fail, None };
    enum class Kind { Interstitial, Video };
    using Report = std::function<void(Kind, CommonFunction::AdsEvent)>;

    static constexpr float SHOW_SECONDS = 2.0f;

    // Draws on layer, which it does not own and which must outlive it.
    AdStandIn(Mode mode, engine::Node* layer, Report report);
    ~AdStandIn();
    AdStandIn(const AdStandIn&) = delete;
    AdStandIn& operator=(const AdStandIn&) = delete;

    Mode mode() const { return mode_; }
    // From now on; what is already showing plays to its end.
    void setMode(Mode mode) { mode_ = mode; }

    // Position and size in design units; the strip is centred on (x, y).
    void createBanner(const std::string& network, int id, float x, float y, float width, float height);
    void showBanner(const std::string& network, int id);
    void hideBanner(const std::string& network, int id);
    // Null when no such banner was created.
    engine::Node* bannerNode(const std::string& network, int id) const;

    void createInterstitial(const std::string& network, const std::string& unit);
    void showInterstitial(const std::string& network, const std::string& unit);

    void createVideo(const std::string& network);
    bool isVideoReady(const std::string& network) const;
    void showVideo(const std::string& network);

    // The full-screen placeholder, while an ad is up.
    engine::Node* placeholder() const { return placeholder_; }

private:
    void post(Kind kind, CommonFunction::AdsEvent event);
    void openPlaceholder(const std::string& title);
    void tick(float dt);
    void finish();

    Mode mode_;
    engine::Node* layer_;
    Report report_;
    // Read by posted reports, which may run after the stand-in is gone.
    std::shared_ptr<bool> alive_;
    std::string timerKey_;

    std::map<std::string, engine::Node*> banners_;
    std::set<std::string> interstitials_;
    std::set<std::string> videos_;

    engine::Node* placeholder_ = nullptr;
    Kind showing_ = Kind::Interstitial;
    std::string showingTitle_;
    float remaining_ = 0;
};
