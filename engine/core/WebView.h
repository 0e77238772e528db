#pragma once

#include "engine/core/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// An embedded web page. Headless, it is a pane that records what it was asked to load and run, and
// lets a test drive navigation: navigate() asks the should-start handler, finishLoading() and
// failLoading() call the other two. Not focusable; anchor (0.5, 0.5).
class WebView : public Widget {
public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* sender, const std::string& url)>;

    static WebView* create();

    void loadURL(const std::string& url);
    void reload();
    void evaluateJS(const std::string& script);
    void setBackgroundTransparent() { transparent_ = true; }
    bool isBackgroundTransparent() const { return transparent_; }

    void setOnShouldStartLoading(ShouldStartLoading handler) { shouldStart_ = std::move(handler); }
    void setOnDidFinishLoading(LoadEvent handler) { didFinish_ = std::move(handler); }
    void setOnDidFailLoading(LoadEvent handler) { didFail_ = std::move(handler); }

    // Test side.
    const std::vector<std::string>& getLoadedUrls() const { return loads_; }
    const std::vector<std::string>& getEvaluatedScripts() const { return scripts_; }
    int getReloadCount() const { return reloads_; }
    // The page asks to open url; true when the handler allowed it (then it counts as a load).
    bool navigate(const std::string& url);
    void finishLoading(const std::string& url);
    void failLoading(const std::string& url);

    std::string describe() const override;

private:
    std::vector<std::string> loads_;
    std::vector<std::string> scripts_;
    int reloads_ = 0;
    bool transparent_ = false;
    ShouldStartLoading shouldStart_;
    LoadEvent didFinish_;
    LoadEvent didFail_;
};

} // namespace engine
