#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

// What the scenes ask of the ad manager: the banners by id, its per-frame update, the "other" ad of
// the back key and the cross-promotion request. The ad manager installs its entries at start-up; a
// call whose entry is empty does nothing and is logged once, so a build without ads runs the same.
class SceneAds {
public:
    struct Entries {
        std::function<void(int id)> showBanner;
        std::function<void(int id)> hideBanner;
        std::function<void(float dt, engine::Scene* scene)> update;
        std::function<void()> showOtherAd;
        std::function<void(const std::string& url)> createCrossPromotionAd;
    };

    // Replaces every entry.
    static void install(Entries entries);

    static void showBanner(int id);
    static void hideBanner(int id);
    static void update(float dt, engine::Scene* scene);
    static void showOtherAd();
    static void createCrossPromotionAd(const std::string& url);
};
