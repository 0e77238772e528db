#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {
class Node;
class WebView;
} // namespace engine

// An ad page placed over a scene: it loads the ad networks' own pages inside the game and sends every
// other navigation out to the browser. While the app is away, and after a failed load of the house-ad
// page, it reloads 30 s later on the scheduler (the view may be in no scene, where an action would
// never run).
class AdsWebView {
public:
    static constexpr float RELOAD_DELAY_SECONDS = 30.0f;

    AdsWebView(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);
    ~AdsWebView();
    AdsWebView(const AdsWebView&) = delete;
    AdsWebView& operator=(const AdsWebView&) = delete;

    // With user false only the visibility; with user true the wanted state and the parent too.
    void show(engine::Node* parent, bool user);
    void hide(bool user);
    bool isVisible() const { return wantedVisible_; }
    int getId() const { return id_; }
    engine::WebView* getWebView() const { return webView_.get(); }
    bool isReloadScheduled() const;

    bool shouldStartLoading(const std::string& url);
    void didFinishLoading(const std::string& url);
    void didFailLoading(const std::string& url);

private:
    void reloadLater();

    int id_;
    bool wantedVisible_ = false;
    engine::RefPtr<engine::WebView> webView_;
    std::string reloadKey_;
};
