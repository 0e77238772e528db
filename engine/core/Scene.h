#pragma once

#include "engine/core/Node.h"
#include "engine/core/Size.h"

namespace engine {

// The root of a screen. Its content size is the visible size and its position its lower-left corner.
// It is built for the view's layout of the moment (chosen again if the frame changed since) and keeps
// that layout while it lives: the director shows it whole whatever the frame does meanwhile.
class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override;
    std::string describe() const override;
    // The visible size it was built for.
    Size getLayoutSize() const { return layoutSize_; }

private:
    Size layoutSize_;
};

} // namespace engine
