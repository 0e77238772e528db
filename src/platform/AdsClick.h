#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {
class Node;
class WebView;
} // namespace engine

// An ad page that tells the game through its navigations whether a click earned a reward: an address
// with "_OK" reports a reward (once, while one is pending), "_NG" none, "click-reward" pages load
// inside, and anything else goes out to the browser. Hiding loads the page again, so the next showing
// starts fresh.
class AdsClick {
public:
    AdsClick(int id, const std::string& url, const engine::Size& size, const engine::Vec2& position);
    ~AdsClick();
    AdsClick(const AdsClick&) = delete;
    AdsClick& operator=(const AdsClick&) = delete;

    void show(engine::Node* parent, bool user);
    void hide(bool user);
    bool isVisible() const { return wantedVisible_; }
    int getId() const { return id_; }
    engine::WebView* getWebView() const { return webView_.get(); }

    bool shouldStartLoading(const std::string& url);

private:
    int id_;
    bool wantedVisible_ = false;
    engine::RefPtr<engine::WebView> webView_;
    std::string url_;
};
