#pragma once

#include "artpack/Canvas.h"
#include "artpack/Manifest.h"

namespace artpack {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{90, 70, 50, 255}; // brown text on light panels
constexpr Rgba kShadow{0, 0, 0, 255};
constexpr Rgba kDisabled{140, 140, 148, 255};

inline Rgba darker(Rgba colour, float amount) {
    return mix(colour, {0, 0, 0, colour.a}, amount);
}

inline Rgba lighter(Rgba colour, float amount) {
    return mix(colour, {255, 255, 255, colour.a}, amount);
}

inline Rgba colourOr(const Picture& picture, Rgba fallback) {
    return picture.colour.value_or(fallback);
}

// Dark pictures are the locked or unselected look: greyed; "on" is the selected look: brighter.
inline Rgba stateColour(Rgba colour, PictureState state) {
    switch (state) {
    case PictureState::Dark:
        return mix(colour, kDisabled, 0.75f);
    case PictureState::On:
        return lighter(colour, 0.2f);
    case PictureState::Normal:
        break;
    }
    return colour;
}

// One hue per food level, so that the three foods of a level read as a family.
Rgba levelColour(int level);
// One colour per lunch box, cloth and topping index.
Rgba boxColour(int index);
Rgba clothColour(int index);
Rgba toppingColour(int index);

} // namespace artpack
