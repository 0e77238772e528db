#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Vec2.h"

#include <string>

class GameScene;

// The tour's hands: taps and strokes sent through the event dispatcher, a frame for each event, as a
// finger would, and the few looks at the scene graph a player makes with their eyes.
namespace TourInput {

inline engine::Director& director() {
    return engine::Director::getInstance();
}

template <typename T> T* running() {
    return dynamic_cast<T*>(director().getRunningScene());
}

// Down and up on the node's centre.
void tapNode(const engine::Node* node);
void tapAt(engine::Vec2 point);
void drag(engine::Vec2 from, engine::Vec2 to);

// Depth first below root; null when no node has the name.
engine::Node* findNamed(engine::Node* root, const std::string& name);

// Whether a finger on the node's centre could reach it: in a running tree and shown.
bool isShown(const engine::Node* node);

// Swipes the first direction that moves a piece (left, down, right, up) and waits for the pieces to
// stop; false when nothing moves any more.
bool swipeOnce(const GameScene& game);

// Swipes until no direction moves a piece and the board reports the end; the swipes made.
int playUntilOver(const GameScene& game);

} // namespace TourInput
