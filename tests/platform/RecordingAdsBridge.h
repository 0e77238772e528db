#pragma once

#include "platform/CommonFunction.h"
#include "support/CallRecorder.h"

#include <string>
#include <vector>

// The bridge's ad calls recorded as "name(arg|arg)" in call order, with settable video readiness and
// the ten ad callbacks kept so a test can play the Java side's events.
class RecordingAdsBridge : public CommonFunction, public CallRecorder {
public:
    std::string getPackageName() override { return packageName; }
    bool isChinaRelease() override { return chinaRelease; }
    void pauseAdsLoading() override { record("pauseAdsLoading"); }
    void resumeAdsLoading() override { record("resumeAdsLoading"); }
    void initAdmob(const std::string& appId) override { record("initAdmob", {appId}); }
    void createAdmobBanner(int id, const std::string& unit, float x, float y, float width, float height, float, float,
                           float, float, bool flag) override {
        record("createAdmobBanner", {std::to_string(id), unit, number(x), number(y), number(width), number(height),
                                     flag ? "true" : "false"});
    }
    void showAdmobBanner(int id) override { record("showAdmobBanner", {std::to_string(id)}); }
    void hideAdmobBanner(int id) override { record("hideAdmobBanner", {std::to_string(id)}); }
    void createAdmobInterstitial(const std::string& unit, bool flag) override {
        record("createAdmobInterstitial", {unit, flag ? "true" : "false"});
    }
    void showAdmobInterstitial(const std::string& unit, bool forced) override {
        record("showAdmobInterstitial", {unit, forced ? "forced" : "not forced"});
    }
    void createAdmobVideo(const std::string& unit) override { record("createAdmobVideo", {unit}); }
    bool isAdmobVideoReady() override { return admobReady; }
    void showAdmobVideo() override { record("showAdmobVideo"); }
    void initAdGeneration() override { record("initAdGeneration"); }
    void createAdGenerationBanner(int id, const std::string& location, float x, float y, float width, float height,
                                  float, float, float, float, bool flag) override {
        record("createAdGenerationBanner", {std::to_string(id), location, number(x), number(y), number(width),
                                            number(height), flag ? "true" : "false"});
    }
    void showAdGenerationBanner(int id) override { record("showAdGenerationBanner", {std::to_string(id)}); }
    void hideAdGenerationBanner(int id) override { record("hideAdGenerationBanner", {std::to_string(id)}); }
    bool isYomobVideoReady() override { return yomobReady; }
    void showAIDDialog() override { record("showAIDDialog"); }
    void initImobile(const std::string& publisher, const std::string& media) override {
        record("initImobile", {publisher, media});
    }
    void createImobile(const std::string& spot, bool flag) override {
        record("createImobile", {spot, flag ? "true" : "false"});
    }
    void showImobile(const std::string& spot, bool forced) override {
        record("showImobile", {spot, forced ? "forced" : "not forced"});
    }
    void initAdfurikun() override { record("initAdfurikun"); }
    void createAdfurikunInterstitial(const std::string& id, bool flag) override {
        record("createAdfurikunInterstitial", {id, flag ? "true" : "false"});
    }
    void showAdfurikunInterstitial(const std::string& id, bool forced) override {
        record("showAdfurikunInterstitial", {id, forced ? "forced" : "not forced"});
    }
    void createAdfurikunVideo(const std::string& id) override { record("createAdfurikunVideo", {id}); }
    bool isAdfurikunVideoReady() override { return adfurikunReady; }
    void showAdfurikunVideo() override { record("showAdfurikunVideo"); }
    void setAdsInterstitialCallback(AdsCallback ready, AdsCallback started, AdsCallback reward, AdsCallback closed,
                                    AdsCallback failed) override {
        interstitial = {ready, started, reward, closed, failed};
    }
    void setAdsVideoCallback(AdsCallback ready, AdsCallback started, AdsCallback reward, AdsCallback closed,
                             AdsCallback failed) override {
        video = {ready, started, reward, closed, failed};
    }

    // The Java side reports an event; a null target does nothing, as the natives do.
    void playInterstitial(AdsEvent event) const { play(interstitial, event); }
    void playVideo(AdsEvent event) const { play(video, event); }

    bool chinaRelease = false;
    std::string packageName = "com.example.app";
    bool admobReady = false;
    bool adfurikunReady = false;
    bool yomobReady = false;
    // ready, started, reward, closed, failed
    std::vector<AdsCallback> interstitial = std::vector<AdsCallback>(5);
    // Five empty slots from the start, so an event played before any registration finds a null
    // target, not an index past the end.
    std::vector<AdsCallback> video = std::vector<AdsCallback>(5);

private:
    static std::string number(float value) { return std::to_string(static_cast<int>(value)); }
    static void play(const std::vector<AdsCallback>& targets, AdsEvent event) {
        const auto& target = targets[static_cast<size_t>(event)];
        if (target) {
            target();
        }
    }
};
