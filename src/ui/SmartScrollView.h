#pragma once

#include "engine/core/ContainerScrollView.h"

// A pannable, pinch-zoomable viewport whose limits stay right when the container is zoomed about its
// centre: a container positioned by its unzoomed lower-left corner (ignoring its anchor for position)
// with anchor (0.5, 0.5). One finger drags, at DAMPING of its speed while the content is outside its
// limits; two fingers zoom between 0.5 and 1.5; momentum after a drag or a pinch brings the content back
// inside. The game's lists use the engine's list view; this one is for the toolkit.
class SmartScrollView : public engine::ContainerScrollView {
public:
    static constexpr float DAMPING = 0.35f;
    static constexpr float MIN_ZOOM = 0.5f;
    static constexpr float MAX_ZOOM = 1.5f;

    static SmartScrollView* create();
    static SmartScrollView* create(const engine::Size& viewSize, engine::Node* container);
    // A 200 x 200 view with an empty container (anchor (0, 0)) at the origin.
    bool init() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container) override;

    engine::Vec2 maxContainerOffset() const override;
    engine::Vec2 minContainerOffset() const override;

    bool isElastic() const { return elastic_; }
    std::string describe() const override;

protected:
    // At DAMPING of the finger's speed while the content is outside its limits.
    engine::Vec2 dragMove(engine::Vec2 step) const override;
    bool elasticMomentum() const override { return elastic_; }
    bool momentumAfterPinch() const override { return true; }

private:
    // A drag goes past the limits and momentum ends by animating the content back.
    bool elastic_ = false;
};
