/*
 * Taps on a web view placeholder and checks what it draws, which addresses it offers to its filter
 * and which it hands to the opener. The fixture replaces the real opener with one that records
 * addresses, so a tap on the page goes through the filter and, if allowed, ends in that list.
 */
#include "engine/core/WebView.h"
#include "engine/core/UrlOpener.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::WebView;

namespace {

// A 400 x 300 page centred at (320, 512): spans x 120..520, y 362..662.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.runScene();
        // The opener captures this fixture, so TearDown has to uninstall it.
        engine::UrlOpener::install([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        view = WebView::create();
        view->setContentSize({400, 300});
        view->setPosition(320, 512);
        view->loadURL("https://ads.example.com/house?pn=a");
        rig.scene()->addChild(view);
        rig.step();
    }
    void TearDown() override { engine::UrlOpener::reset(); }

    SceneRig rig;
    WebView* view = nullptr;
    std::vector<std::string> opened;
};

TEST_F(WebViewTest, DrawsAFramedPlaceholderWithItsUrl) {
    bool urlDrawn = false;
    for (const auto& command : rig.director().getDrawList().commands()) {
        urlDrawn |= command.kind == engine::DrawKind::Text && command.text.find("ads.example.com") != std::string::npos;
    }
    EXPECT_TRUE(urlDrawn);
    EXPECT_TRUE(rig.isDrawn(view->getProtectedChildren().front()));
}

TEST_F(WebViewTest, ATapOffersTheUrlToTheFilterAndOpensWhatThePageMayKeep) {
    struct Case {
        bool allow;
        std::vector<std::string> opened;
    };
    for (const Case& c : {Case{true, {"https://ads.example.com/house?pn=a"}}, Case{false, {}}}) {
        // Drops what the previous pass opened, so the lists compare one tap.
        opened.clear();
        std::vector<std::string> offered;
        view->setOnShouldStartLoading([&](WebView*, const std::string& url) {
            offered.push_back(url);
            return c.allow;
        });
        // Inside the page and well away from its top right corner, where the close mark sits.
        rig.tap({300, 450});
        EXPECT_EQ(offered, std::vector<std::string>{"https://ads.example.com/house?pn=a"});
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(view->isVisible());
    }
}

TEST_F(WebViewTest, TheCloseMarkHidesItAndTapsOutsideAreNotItsOwn) {
    int offers = 0;
    view->setOnShouldStartLoading([&](WebView*, const std::string&) {
        ++offers;
        return true;
    });
    // Left of the page, which starts at x 120.
    rig.tap({100, 450});
    EXPECT_EQ(offers, 0);
    // The centre of the close mark, half its side in from the right edge 520 and the top edge 662.
    rig.tap({520 - WebView::CLOSE_MARK_SIDE / 2, 662 - WebView::CLOSE_MARK_SIDE / 2});
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(opened.empty());
}

} // namespace
