/*
 * Turns bridge calls into text entries a test can compare, and answers queries from public fields
 * or fixed strings without recording them. The recording overrides go through the private
 * record(), which passes the call to CallRecorder and, when sharedLog is set, also appends an
 * entry there, so the bridge's calls can be ordered among those of other objects writing to the
 * same list. Set the answering fields before the tested code asks for them.
 */
#pragma once

#include "platform/CommonFunction.h"
#include "support/CallRecorder.h"

#include <string>
#include <vector>

// The bridge's operations the app shell and the ad manager call, recorded as "name(arg|arg)" in call
// order; the other operations keep their no-Java defaults.
class RecordingBridge : public CommonFunction, public CallRecorder {
public:
    std::string getPackageName() override { return packageName; }
    bool isChinaRelease() override { return chinaRelease; }
    void initLoadingIndicator() override { record("initLoadingIndicator"); }
    // Keeps the callback so that a test can invoke it, and records only whether there was one. The
    // member is tested, not the parameter, which has been moved from by then.
    void setCommonCallback(CommonCallback callback) override {
        commonCallback = std::move(callback);
        record(commonCallback ? "setCommonCallback(set)" : "setCommonCallback(null)");
    }
    void initGameShare() override { record("initGameShare"); }
    void setGameShareInfo(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& imagePath) override {
        record("setGameShareInfo", {title, text, url, imagePath});
    }
    void showGameShare() override { record("showGameShare"); }
    void showGameShareMail(const std::string& recipient) override { record("showGameShareMail", {recipient}); }
    void showGameShareTwitter() override { record("showGameShareTwitter"); }
    void showGameShareFacebook() override { record("showGameShareFacebook"); }
    void showGameShareLine() override { record("showGameShareLine"); }
    void showGameShareInstagram() override { record("showGameShareInstagram"); }
    void showDialogAds(const std::string& title, const std::string& message, const std::string& negative,
                       const std::string& positive, const std::string& url) override {
        record("showDialogAds", {title, message, negative, positive, url});
    }
    std::string getPackageVersion() override { return "2.0.1"; }
    std::string getOSVersion() override { return "14"; }
    std::string getModelName() override { return "Test Phone"; }
    // The flag is recorded as words: openUrl("u", true) gives openUrl(u|in app).
    void openUrl(const std::string& url, bool inApp) override {
        record("openUrl", {url, inApp ? "in app" : "outside"});
    }
    bool isUrlPreLoaded() override { return urlPreLoaded; }
    void showPreLoadedUrl() override { record("showPreLoadedUrl"); }
    void initWebView() override { record("initWebView"); }
    // What the ad manager hands on: the network set-up, its banners by id, its interstitials, the
    // pause of ad loading and the other ad of the back key.
    void initAdmob(const std::string&) override { record("initAdmob"); }
    void initAdGeneration() override { record("initAdGeneration"); }
    // Only the id and y are recorded, y cut towards zero to keep float digits out of the text: id
    // 3 at y 50.9 gives createAdmobBanner(3|50).
    void createAdmobBanner(int id, const std::string&, float, float y, float, float, float, float, float, float,
                           bool) override {
        record("createAdmobBanner", {std::to_string(id), std::to_string(static_cast<int>(y))});
    }
    void showAdmobBanner(int id) override { record("showAdmobBanner", {std::to_string(id)}, true); }
    void hideAdmobBanner(int id) override { record("hideAdmobBanner", {std::to_string(id)}, true); }
    // The string argument is dropped from the record; only the forced flag can be checked.
    void showAdmobInterstitial(const std::string&, bool forced) override {
        record("showAdmobInterstitial", {forced ? "forced" : "not forced"}, true);
    }
    void showImobile(const std::string&, bool forced) override {
        record("showImobile", {forced ? "forced" : "not forced"}, true);
    }
    void pauseAdsLoading() override { record("pauseAdsLoading"); }
    void resumeAdsLoading() override { record("resumeAdsLoading"); }
    void showAIDDialog() override { record("showAIDDialog"); }
    bool isWebViewVisible() override { return webViewVisible; }
    // Clears the flag, so isWebViewVisible() answers false from here on. The call is recorded even
    // if the view was already hidden.
    void hideWebView() override {
        webViewVisible = false;
        record("hideWebView");
    }

    // Not owned, and must outlive its use here. Null means calls go to CallRecorder alone.
    std::vector<std::string>* sharedLog = nullptr;
    std::string packageName = "com.example.app";
    bool chinaRelease = false;
    bool webViewVisible = false;
    bool urlPreLoaded = false;
    CommonCallback commonCallback;

private:
    // The shared log has the name only, or with argumentsShared the whole call.
    void record(const std::string& name, const std::vector<std::string>& args = {}, bool argumentsShared = false) {
        // The qualified name is needed: this method hides the base's record(), and an unqualified
        // call would recurse without end.
        const std::string& call = CallRecorder::record(name, args);
        if (sharedLog != nullptr) {
            // A mail share to "a" adds "bridge.showGameShareMail", without its argument, while
            // showAdmobBanner(3) asks for arguments and adds "bridge.showAdmobBanner(3)".
            sharedLog->push_back("bridge." + (argumentsShared ? call : name));
        }
    }
};
