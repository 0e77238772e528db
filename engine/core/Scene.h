#pragma once

#include "engine/core/Node.h"

namespace engine {

// The root of a screen. Its content size is the visible size and its position its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string describe() const override;
};

} // namespace engine
