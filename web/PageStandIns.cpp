/*
 * Carries out a share and an alert with the page's overlay. A share first offers its picture, if
 * it has one, then shows text and link in a box; an alert is a box whose positive button opens an
 * address.
 */
#include "web/PageStandIns.h"

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/web/WebOverlay.h"

namespace {

constexpr const char* kTag = "share";

} // namespace

void shareAsDownload(const std::string& target, const ShareInfo& info, std::function<void(bool)> done) {
    std::string message = info.text;
    if (!info.url.empty()) {
        // The line break is added only between text and link, so a link alone starts the message.
        message += (message.empty() ? "" : "\n") + info.url;
    }
    if (!info.imagePath.empty()) {
        const std::string name = "kobaru-" + target + ".png";
        if (!engine::WebOverlay::offerDownload(sharePicturePath(info.imagePath), name, "image/png")) {
            // A failed offer ends the share here: done gets false and no box appears. Otherwise
            // done waits for the Close button.
            done(false);
            return;
        }
        message += "\n\nThe picture is downloaded as " + name + ".";
        engine::Log::info(kTag, "share (%s): the picture offered as %s", target.c_str(), name.c_str());
    }
    engine::WebOverlay::showBox(info.title, message, {{"Close", [done] {
                                                           done(true);
                                                       }}});
}

void alertAsBox(const std::string& title, const std::string& message, const std::string& negative,
                const std::string& positive, const std::string& url) {
    // The url parameter is a reference, so the handler captures a copy that stays valid after this
    // function returns. The negative button has no handler.
    engine::WebOverlay::showBox(title, message, {{negative, nullptr}, {positive, [url] {
                                                                           engine::UrlOpener::open(url);
                                                                       }}});
}
