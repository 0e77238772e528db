#pragma once

#include <string>

// One banner of an ad network, created on the Java side at construction and shown and hidden by id.
// "Wanted visible" is what the player should see: show(true) and hide(true) change it; show(false)
// brings a banner back only when it is wanted, and hide(false) hides it while keeping what is wanted,
// so a dialog can clear the screen for a while and restore exactly what was there.
class AdsBanner {
public:
    struct Geometry {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        float visibleWidth = 0;
        float visibleHeight = 0;
        float frameWidth = 0;
        float frameHeight = 0;
    };

    virtual ~AdsBanner() = default;

    virtual bool show(bool user);
    virtual bool hide(bool user);

    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    void setVisible(bool visible) { wantedVisible_ = visible; }
    bool isVisible() const { return wantedVisible_; }

private:
    bool wantedVisible_ = false;
    int id_ = -1;
};

class AdsBannerAdmob : public AdsBanner {
public:
    AdsBannerAdmob(int id, const std::string& adUnit, const Geometry& geometry, bool flag);
    bool show(bool user) override;
    bool hide(bool user) override;
};

class AdsBannerAdGeneration : public AdsBanner {
public:
    AdsBannerAdGeneration(int id, const std::string& locationId, const Geometry& geometry, bool flag);
    bool show(bool user) override;
    bool hide(bool user) override;
};
