#pragma once

#include "engine/core/Color.h"

// The popup pages' shared look: how their parts stack and the palette their texts are drawn in.
// Type sizes stay with each page: no size serves the same role on two pages.
namespace PageStyle {

// Z-orders inside a page's base node, bottom to top.
inline constexpr int kTitleZ = 5;          // the title plate, under the rows that may scroll past it
inline constexpr int kContentZ = 2000;     // frames, rows, labels and pictures
inline constexpr int kOverContentZ = 2005; // marks and pictures on a row: owned, selected, thumbnails
inline constexpr int kTopContentZ = 2010;  // what sits on those: a row's button, a price on its frame
inline constexpr int kControlZ = 3000;     // the lists, tabs and page buttons above everything

inline constexpr engine::Color4B kTextColor{53, 45, 34, 255};
inline constexpr engine::Color4B kCaptionColor{105, 76, 42, 255};
inline constexpr engine::Color4B kPointColor{0, 118, 112, 255};
inline constexpr engine::Color4B kPriceColor{246, 139, 0, 255};
// A reward, or the points left after a purchase.
inline constexpr engine::Color4B kRewardColor{248, 68, 64, 255};
// What is missing: points short of a price, a topping that does not fit.
inline constexpr engine::Color4B kWarningColor{233, 65, 60, 255};
inline constexpr engine::Color3B kScrollBarColor{242, 190, 98};

} // namespace PageStyle
