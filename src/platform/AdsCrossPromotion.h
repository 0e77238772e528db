#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace engine {
class Button;
class Node;
struct HttpResponse;
struct Image;
} // namespace engine

// The house-ad dialog recommending one of the maker's other apps: the localized backdrop
// ("IMAGE_ADS_CROSS_PROMOTION_BG"), the app's promotional image downloaded from the house-ad server
// and a close button. Made by the ad manager from the app list; once the image has arrived it builds
// itself and pops up over the running scene at z-order 10000. A tap on the image opens the app's page
// through the URL opener.
//
// Only an http or https image is fetched, and only an http, https or market link is opened (a tap on
// the image of any other link only closes the dialog). Without the image, or without the backdrop's
// frame, no dialog is made. The image must be a PNG whose header asks for at most MAX_IMAGE_SIDE
// pixels a side and MAX_IMAGE_PIXELS in all (anything larger is a failed download, never decoded);
// it is decoded on a worker thread where the texture loader allows.
//
// The banner hooks are the ad manager's: every banner hidden while the dialog is up, and the wanted
// ones shown again when it has gone; mayPause keeps the return from the store page free of an
// interstitial. Main thread only.
class AdsCrossPromotion {
public:
    static constexpr const char* IMAGE_REQUEST_TAG = "AdsCrossPromotionJson";
    static constexpr const char* BACKDROP_KEY = "IMAGE_ADS_CROSS_PROMOTION_BG";
    static constexpr int LAYER_Z_ORDER = 10000;
    // The largest texture every GLES2 phone in use takes.
    static constexpr int MAX_IMAGE_SIDE = 2048;
    // 12 MiB decoded: sharp on the densest screens for a dialog of 560 x 720 design units, and a
    // bounded cost for a body of a few hundred zero bytes that claims gigabytes.
    static constexpr long long MAX_IMAGE_PIXELS = 2048LL * 1536;

    struct Hooks {
        std::function<void()> hideBanners;
        std::function<void()> showBanners;
        std::function<void()> mayPause;
    };

    AdsCrossPromotion(const std::string& imageUrl, const std::string& link, Hooks hooks = {});
    // Takes the dialog off the screen at once, without the closing animation; waits for a decode
    // that is running.
    ~AdsCrossPromotion();
    AdsCrossPromotion(const AdsCrossPromotion&) = delete;
    AdsCrossPromotion& operator=(const AdsCrossPromotion&) = delete;

    void show();
    void hide();
    void presented();
    void dismissed();

    void blockBtnCallback(engine::Ref* sender);
    void closeBtnCallback(engine::Ref* sender);
    void adsBtnCallback(engine::Ref* sender);

    bool isShown() const { return shown_; }
    // Null until the image has arrived and the dialog was built.
    engine::Node* getLayer() const { return layer_.get(); }
    const std::string& getLink() const { return link_; }
    // The image has arrived and its pixels are being decoded off the main thread.
    bool isDecoding() const { return decoding_; }

private:
    void onImageReply(const engine::HttpResponse& response, const std::string& imageUrl);
    void onImageDecoded(bool decoded, const engine::Image& image, size_t bytes, const std::string& key);
    void createAds(const engine::Image& image, const std::string& key);
    engine::Button* addInvisibleButton(engine::Node* parent, float width, float height,
                                       void (AdsCrossPromotion::*handler)(engine::Ref*));

    bool shown_ = false;
    engine::RefPtr<engine::Node> layer_;
    std::string link_;
    Hooks hooks_;
    bool decoding_ = false;
    std::future<void> decoder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
