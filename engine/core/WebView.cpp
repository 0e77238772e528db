/*
 * Draws a placeholder for a web page and keeps a record of the loads, reloads and scripts asked of
 * it. The last entry in the load list is the current URL, which a tap on the page offers to the
 * should-start handler again before it goes to the URL opener. Sizes reach the drawn parts through
 * adaptRenderers, which Widget calls before drawing when the size has changed.
 */
#include "engine/core/WebView.h"

#include "engine/core/FilledRect.h"
#include "engine/core/Label.h"
#include "engine/core/UrlOpener.h"

#include <algorithm>

namespace engine {
namespace {

// Any face: the desktop falls back to its default sans-serif for a name it does not ship.
constexpr const char* kPlaceholderFont = "sans-serif";
constexpr float kFrameWidth = 3.0f;
constexpr float kUrlFontSize = 20.0f;
constexpr float kCloseFontSize = 36.0f;
constexpr float kTextMargin = 10.0f;
constexpr Color4B kFrameColor{60, 60, 70, 255};
constexpr Color4B kPageColor{235, 235, 240, 230};
constexpr Color4B kTextColor{40, 40, 50, 255};

} // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

// Widget::init calls this. The plain member pointers stay usable because addProtectedChild retains
// each node for as long as it is held.
void WebView::initRenderer() {
    setTouchEnabled(true);
    frame_ = FilledRect::create({}, kFrameColor);
    page_ = FilledRect::create({}, kPageColor);
    urlLabel_ = Label::createWithTTF("", kPlaceholderFont, kUrlFontSize);
    urlLabel_->setTextColor(kTextColor);
    urlLabel_->setOverflow(Label::Overflow::Shrink);
    closeMark_ = Label::createWithTTF("X", kPlaceholderFont, kCloseFontSize, {CLOSE_MARK_SIDE, CLOSE_MARK_SIDE},
                                      TextHAlignment::Center, TextVAlignment::Center);
    closeMark_->setTextColor(kTextColor);
    addProtectedChild(frame_, 0);
    addProtectedChild(page_, 1);
    addProtectedChild(urlLabel_, 2);
    addProtectedChild(closeMark_, 2);
}

void WebView::adaptRenderers() {
    const Size size = getContentSize();
    frame_->setContentSize(size);
    page_->setPosition(kFrameWidth, kFrameWidth);
    // The clamp keeps the page from getting a negative size when the view is smaller than the two
    // frame edges, 6 units together.
    page_->setContentSize(
        {std::max(0.0f, size.width - 2 * kFrameWidth), std::max(0.0f, size.height - 2 * kFrameWidth)});
    // The text gets the width left of the close mark, less a margin on both sides. A view 400 wide
    // leaves 400 - 48 - 20 = 332, centred at x = 10 + 166 = 176.
    const float textWidth = std::max(1.0f, size.width - CLOSE_MARK_SIDE - 2 * kTextMargin);
    urlLabel_->setDimensions(textWidth, std::max(1.0f, size.height - 2 * kTextMargin));
    urlLabel_->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    urlLabel_->setPosition(kTextMargin + textWidth / 2, size.height / 2);
    closeMark_->setPosition(size.width - CLOSE_MARK_SIDE / 2, size.height - CLOSE_MARK_SIDE / 2);
}

void WebView::loadURL(const std::string& url) {
    loads_.push_back(url);
    urlLabel_->setString(url);
}

void WebView::reload() {
    ++reloads_;
}

void WebView::evaluateJS(const std::string& script) {
    scripts_.push_back(script);
}

bool WebView::navigate(const std::string& url) {
    RefPtr<WebView> keepAlive(this);
    // With no handler set, every navigation is allowed. A refused URL is not recorded, so
    // currentUrl keeps its value.
    const bool allowed = !shouldStart_ || shouldStart_(this, url);
    if (allowed) {
        loadURL(url);
    }
    return allowed;
}

const std::string& WebView::currentUrl() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return loads_.empty() ? none : loads_.back();
}

bool WebView::hitsCloseMark(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    const Size size = getContentSize();
    // Only the left and bottom edges of the mark are tested; onTouchEnded has already established
    // that the point is inside the view.
    return local.x >= size.width - CLOSE_MARK_SIDE && local.y >= size.height - CLOSE_MARK_SIDE;
}

void WebView::onTouchEnded(const Touch& touch) {
    RefPtr<WebView> keepAlive(this);
    // This must be read before the base handler runs, because that clears the highlight.
    const bool clicked = isHighlighted() && hitTest(touch.location);
    Widget::onTouchEnded(touch);
    if (!clicked) {
        return;
    }
    if (hitsCloseMark(touch.location)) {
        setVisible(false);
        return;
    }
    // A copy is needed: navigate appends to the load list, which may move the string that
    // currentUrl refers to. An allowed click therefore records the same URL once more.
    const std::string url = currentUrl();
    if (!url.empty() && navigate(url)) {
        UrlOpener::open(url);
    }
}

void WebView::finishLoading(const std::string& url) {
    if (didFinish_) {
        // The handler may drop the last other reference to this view, so it is held until the call
        // returns.
        RefPtr<WebView> keepAlive(this);
        didFinish_(this, url);
    }
}

void WebView::failLoading(const std::string& url) {
    if (didFail_) {
        RefPtr<WebView> keepAlive(this);
        didFail_(this, url);
    }
}

std::string WebView::describe() const {
    return "WebView[" + currentUrl() + "] " + Node::describe();
}

} // namespace engine
