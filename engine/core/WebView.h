#pragma once

#include "engine/core/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FilledRect;
class Label;

// An embedded web page. Here it is a pane that records what it was asked to load and run, and lets a
// test drive navigation: navigate() asks the should-start handler, finishLoading() and failLoading()
// call the other two. Not focusable; anchor (0.5, 0.5).
//
// It draws a framed placeholder of its rectangle with the current URL and a close mark in the top
// right corner, and takes the touches inside it as a page would. A tap on the mark hides it; a tap
// anywhere else is a click on the page: the URL is offered to the should-start handler and, when the
// handler lets the page keep it, handed to the URL opener (a refusing handler sends it out itself).
class WebView : public Widget {
public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* sender, const std::string& url)>;

    // Side of the close mark's square, in design units.
    static constexpr float CLOSE_MARK_SIDE = 48.0f;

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

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void onTouchEnded(const Touch& touch) override;

private:
    bool hitsCloseMark(const Vec2& world) const;
    const std::string& currentUrl() const;

    FilledRect* frame_ = nullptr;
    FilledRect* page_ = nullptr;
    Label* urlLabel_ = nullptr;
    Label* closeMark_ = nullptr;
    std::vector<std::string> loads_;
    std::vector<std::string> scripts_;
    int reloads_ = 0;
    bool transparent_ = false;
    ShouldStartLoading shouldStart_;
    LoadEvent didFinish_;
    LoadEvent didFail_;
};

} // namespace engine
