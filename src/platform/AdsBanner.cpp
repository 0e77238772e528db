/*
 * Keeps the wanted state of a banner and forwards creating, showing and hiding to CommonFunction
 * by id. The two network classes differ in which CommonFunction calls they make.
 */
#include "platform/AdsBanner.h"

#include "platform/CommonFunction.h"

bool AdsBanner::show(bool user) {
    if (user) {
        wantedVisible_ = true;
    }
    return true;
}

bool AdsBanner::hide(bool user) {
    if (user) {
        wantedVisible_ = false;
    }
    return true;
}

// The id passed to the create call is the one later show and hide calls use. The wanted flag stays
// false until show(true) or setVisible(true).
AdsBannerAdmob::AdsBannerAdmob(int id, const std::string& adUnit, const Geometry& g, bool flag) {
    setId(id);
    CommonFunction::getInstance().createAdmobBanner(id, adUnit, g.x, g.y, g.width, g.height, g.visibleWidth,
                                                    g.visibleHeight, g.frameWidth, g.frameHeight, flag);
}

bool AdsBannerAdmob::show(bool user) {
    AdsBanner::show(user);
    // After show(true), hide(false), show(false) the banner is requested again; after show(true),
    // hide(true), show(false) the flag is false and nothing is sent.
    if (user || isVisible()) {
        CommonFunction::getInstance().showAdmobBanner(getId());
    }
    return true;
}

bool AdsBannerAdmob::hide(bool user) {
    AdsBanner::hide(user);
    CommonFunction::getInstance().hideAdmobBanner(getId());
    return true;
}

AdsBannerAdGeneration::AdsBannerAdGeneration(int id, const std::string& locationId, const Geometry& g, bool flag) {
    setId(id);
    CommonFunction::getInstance().createAdGenerationBanner(id, locationId, g.x, g.y, g.width, g.height, g.visibleWidth,
                                                           g.visibleHeight, g.frameWidth, g.frameHeight, flag);
}

bool AdsBannerAdGeneration::show(bool user) {
    AdsBanner::show(user);
    if (user || isVisible()) {
        CommonFunction::getInstance().showAdGenerationBanner(getId());
    }
    return true;
}

bool AdsBannerAdGeneration::hide(bool user) {
    // The base call updates the flag only for a user hide, but the request to hide goes out either
    // way.
    AdsBanner::hide(user);
    CommonFunction::getInstance().hideAdGenerationBanner(getId());
    return true;
}
