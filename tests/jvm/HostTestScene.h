#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

// What reached the host test scene's listeners, in design units: "began 0 200,624", "key 6".
struct HostTestJournal {
    std::vector<std::string> events;
    void note(const char* what, int id, engine::Vec2 at);
};
extern HostTestJournal hostTestJournal;

// A first scene of the art pack's pictures: a plain sprite, a sheet frame turned, tinted and faded,
// a clipping node whose mask is a sheet frame cut at half alpha, and a yellow label; its touch and
// key listeners write to hostTestJournal.
engine::Scene* hostTestScene();

// The frame just read back (RGBA rows from the top, the whole surface) shows the host test scene as
// the director drew it last: inside the view's viewport the software renderer's picture of the same
// draw list, with the label's glyphs, and black bars around the viewport.
void expectHostTestSceneDrawn(const std::vector<uint8_t>& pixels, int surfaceWidth, int surfaceHeight,
                              const char* when);
