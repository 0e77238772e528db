/*
 * Compares the frames a tour captures from the plain art pack with those from the packed one and
 * sums up each pair as one ShotDifference. comparePacks runs the tour twice: the first PackShots
 * has no reference and stores its frames, the second gets a pointer to them. In that second run
 * take pairs shots by position, calls compareFrames and drops the stored pixels of a pair once it
 * is compared. The stored frames therefore have to outlive the second PackShots.
 */
#include "PackComparison.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

std::string ShotDifference::describe() const {
    return name + ": " + std::to_string(pixelsOff) + " pixels off (worst channel by " + std::to_string(worstChannel) +
           "), the first at " + std::to_string(firstX) + "," + std::to_string(firstY);
}

namespace {

// KOBARU_PACK_DIFF_DIR names a folder that receives both frames of every shot that differs.
void keepForLooking(const std::string& name, const char* pack, const std::vector<uint8_t>& rgba, int width,
                    int height) {
    const char* folder = std::getenv("KOBARU_PACK_DIFF_DIR");
    // SDL will read width * height * 4 bytes, so a frame of another size is left out rather than
    // read past its end.
    if (folder == nullptr || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return;
    }
    // SDL wants a pointer to writable pixels, hence the copy. The surface borrows this buffer, so
    // it has to live until SDL_FreeSurface.
    std::vector<uint8_t> pixels = rgba;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        IMG_SavePNG(surface, (std::string(folder) + "/" + file + "-" + pack + ".png").c_str());
        SDL_FreeSurface(surface);
    }
}

// The bytes widen to int before the subtraction, so 10 against 250 gives -240 and then 240, not a
// wrapped byte.
int channelDistance(const uint8_t* a, const uint8_t* b) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
        worst = std::max(worst, std::abs(a[c] - b[c]));
    }
    return worst;
}

} // namespace

void PackShots::take(const std::string& name) {
    if (reference_ == nullptr) {
        shots_.push_back({name, display_->pixels()});
        return;
    }
    // Each call in the packed run adds one entry, so the number of entries so far is the index of
    // the matching plain shot.
    const size_t index = differences_.size();
    const engine::Size frame{static_cast<float>(display_->host().canvas().width()),
                             static_cast<float>(display_->host().canvas().height())};
    // This result stands unless the names at this index agree. A shot the packed run skips shifts
    // those after it, so they no longer meet their own plain frame.
    ShotDifference difference{name, static_cast<size_t>(frame.width * frame.height), 255, 0, 0};
    if (index < reference_->size() && (*reference_)[index].name == name) {
        const std::vector<uint8_t> packed = display_->pixels();
        const int width = static_cast<int>(frame.width);
        const int height = static_cast<int>(frame.height);
        difference = compareFrames((*reference_)[index].rgba, packed, width, height, tolerance_);
        difference.name = name;
        if (difference.pixelsOff > 0) {
            keepForLooking(name, "plain", (*reference_)[index].rgba, width, height);
            keepForLooking(name, "packed", packed, width, height);
        }
        (*reference_)[index].rgba = {};
    }
    differences_.push_back(difference);
}

ShotDifference compareFrames(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& packed, int width,
                             int height, int tolerance) {
    ShotDifference difference;
    const size_t expected = static_cast<size_t>(width) * height * 4;
    if (plain.size() != expected || packed.size() != expected) {
        // No pixel was compared, so worstChannel stays 0 and the first position stays -1,-1.
        difference.pixelsOff = static_cast<size_t>(width) * height;
        return difference;
    }
    const auto at = [&](const std::vector<uint8_t>& rgba, int x, int y) {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int best = channelDistance(at(plain, x, y), at(packed, x, y));
            // Either frame's pixel may have moved by one.
            for (int dy = -1; dy <= 1 && best > tolerance; ++dy) {
                for (int dx = -1; dx <= 1 && best > tolerance; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                        continue;
                    }
                    // Both directions are tried: if the packed edge lies one pixel to the right,
                    // plain at x matches packed at x + 1. The loops end once best is within the
                    // tolerance.
                    best = std::min({best, channelDistance(at(plain, x, y), at(packed, nx, ny)),
                                     channelDistance(at(plain, nx, ny), at(packed, x, y))});
                }
            }
            if (best > tolerance) {
                if (difference.pixelsOff++ == 0) {
                    difference.firstX = x;
                    difference.firstY = y;
                }
                difference.worstChannel = std::max(difference.worstChannel, best);
            }
        }
    }
    return difference;
}

std::vector<ShotDifference> comparePacks(const PackTour& tour, engine::Size frame, int tolerance) {
    std::vector<PackShots::Shot> plain;
    {
        DisplayHost display(frame, KOBARU_ART_PACK_ROOT);
        if (!display.ok()) {
            return {{"no display host", 1, 255, 0, 0}};
        }
        PackShots shots(display, tolerance, nullptr);
        tour(display, shots);
        plain = std::move(shots.shots());
    }
    const size_t count = plain.size();
    DisplayHost display(frame, KOBARU_PACKED_ART_PACK_ROOT);
    if (!display.ok()) {
        return {{"no display host", 1, 255, 0, 0}};
    }
    PackShots shots(display, tolerance, &plain);
    tour(display, shots);
    std::vector<ShotDifference> differences = shots.differences();
    const size_t everyPixel = static_cast<size_t>(frame.width * frame.height);
    // Taken before the resize, which cuts surplus entries. With 5 plain shots, 3 packed ones gain
    // 2 filler entries, while 7 are cut to 5 and then get one entry for the surplus.
    const bool extra = differences.size() > count;
    differences.resize(count, ShotDifference{"a shot the packed run did not take", everyPixel, 255, 0, 0});
    if (extra) {
        differences.push_back({"shots the plain run did not take", everyPixel, 255, 0, 0});
    }
    return differences;
}
