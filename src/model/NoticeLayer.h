#pragma once

#include "model/GameConstant.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>

// The layer of slide-in notice banners that floats above the current scene. A banner slides down
// from just above the top edge (0.4 s, bouncing), holds for 2 s, reports the end of its hold, then
// slides back up (0.4 s) and goes; so the next banner can start while this one leaves.
//
// The layer is retained for the whole run and moved from scene to scene; banners run only while it
// is in a running scene.
class NoticeLayer {
public:
    using HoldEnded = std::function<void()>;

    static constexpr int Z_ORDER = 3100;
    static constexpr float SLIDE_SECONDS = 0.4f;
    static constexpr float HOLD_SECONDS = 2.0f;

    explicit NoticeLayer(HoldEnded holdEnded);
    // Takes the layer off its scene; running banners stop without reporting.
    ~NoticeLayer();
    NoticeLayer(const NoticeLayer&) = delete;
    NoticeLayer& operator=(const NoticeLayer&) = delete;

    // Moves the layer onto the node, keeping its banners running; null only detaches it.
    void setParentNode(engine::Node* node);
    // NEW_FOOD shows food `value`, ACHIEVEMENT achievement `value`; other types a bare banner.
    void showBanner(GameConstant::NoticeType type, int value);

    engine::Node* getNode() const { return layer_.get(); }

private:
    engine::Node* createBanner() const;

    HoldEnded holdEnded_;
    engine::RefPtr<engine::Node> layer_;
};
