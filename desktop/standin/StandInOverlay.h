#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

#include <string>

// What the desktop stand-in for the Java side draws on: a layer above everything the game draws, as
// the Java side's views lie above the game's surface. It stays on the running scene, moving to each
// new scene on the first tick after the change.
class StandInOverlay {
public:
    static constexpr int Z_ORDER = 100000;

    StandInOverlay();
    ~StandInOverlay();
    StandInOverlay(const StandInOverlay&) = delete;
    StandInOverlay& operator=(const StandInOverlay&) = delete;

    engine::Node* root() const { return root_.get(); }
    // Moves the layer onto the running scene now, if it is elsewhere.
    void follow();

    // The visible area, in design units.
    static engine::Rect visibleArea();

private:
    engine::RefPtr<engine::Node> root_;
    std::string timerKey_;
};
