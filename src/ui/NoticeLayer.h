#pragma once

#include "model/NoticeView.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// The layer of slide-in notice banners that floats above the current scene. A banner slides down
// from just above the top edge (0.4 s, bouncing), holds for 2 s, reports the end of its hold, then
// slides back up (0.4 s) and goes; so the next banner can start while this one leaves.
//
// The layer is retained for the whole run and moved from scene to scene; banners run only while it
// is in a running scene.
class NoticeLayer : public NoticeView {
public:
    static constexpr int Z_ORDER = 3100;
    static constexpr float SLIDE_SECONDS = 0.4f;
    static constexpr float HOLD_SECONDS = 2.0f;

    // What the game manager is given at start-up.
    static NoticeView::Factory factory();

    explicit NoticeLayer(HoldEnded holdEnded);
    // Takes the layer off its scene; running banners stop without reporting.
    ~NoticeLayer() override;
    NoticeLayer(const NoticeLayer&) = delete;
    NoticeLayer& operator=(const NoticeLayer&) = delete;

    void setParentNode(engine::Node* node) override;
    void showBanner(GameConstant::NoticeType type, int value) override;

    engine::Node* getNode() const { return layer_.get(); }

private:
    engine::Node* createBanner() const;

    HoldEnded holdEnded_;
    engine::RefPtr<engine::Node> layer_;
};
