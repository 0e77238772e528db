#pragma once

#include "DisplayHost.h"

#include <functional>
#include <string>
#include <vector>

// Draws one tour of the game (a scene, then whatever taps, scrolls and clock steps it takes) once from
// the plain art pack and once from the pack laid out as a texture packer would (rotated, trimmed,
// formats 2 and 3), each on a fresh host, and compares the frames the tour captured.
//
//     const auto differences = comparePacks([](DisplayHost& display, PackShots& shots) {
//         engine::Director::getInstance().runWithScene(MyScene::create());
//         engine::Director::getInstance().step();
//         shots.take("first screen");
//     });
//     for (const ShotDifference& d : differences) EXPECT_EQ(d.pixelsOff, 0u) << d.describe();
//
// A pixel matches when every channel is within the tolerance of the other frame's pixel at the same
// place or right beside it. SDL's software renderer samples the nearest texel and draws a turned
// region with its triangle filler but an upright one with its blitter, which round differently: the
// edges of scaled pictures may differ by a texel. So a tour allows a small share of a frame's pixels
// off; a picture cut, turned or placed wrongly is off over its whole area. The exact check of the
// packs themselves is the tool's test (every packed frame gives back the plain picture bit for bit).

inline constexpr int kPackTolerance = 8;

struct ShotDifference {
    std::string name;
    size_t pixelsOff = 0;
    int worstChannel = 0;
    int firstX = -1;
    int firstY = -1;
    std::string describe() const;
};

// The frames one run of a tour captures, in order. The second run compares each frame with the first
// run's as it is taken and keeps only the difference, so a long tour holds one run's frames at most.
class PackShots {
public:
    struct Shot {
        std::string name;
        std::vector<uint8_t> rgba;
    };

    PackShots(DisplayHost& display, int tolerance, std::vector<Shot>* reference)
        : display_(&display), tolerance_(tolerance), reference_(reference) {}
    // Captures the frame the last director step drew.
    void take(const std::string& name);

    std::vector<Shot>& shots() { return shots_; }
    const std::vector<ShotDifference>& differences() const { return differences_; }

private:
    DisplayHost* display_;
    int tolerance_;
    std::vector<Shot>* reference_;
    std::vector<Shot> shots_;
    std::vector<ShotDifference> differences_;
};

using PackTour = std::function<void(DisplayHost& display, PackShots& shots)>;

// One entry per shot of the plain run; a shot the packed run did not take, or took under another
// name, counts every pixel off.
std::vector<ShotDifference> comparePacks(const PackTour& tour, engine::Size frame = {720, 1280},
                                         int tolerance = kPackTolerance);

// The same comparison for two frames of one size (RGBA rows from the top).
ShotDifference compareFrames(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& packed, int width,
                             int height, int tolerance);
