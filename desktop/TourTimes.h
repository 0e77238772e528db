#pragma once

// How long the tour lets the game's animations run, in seconds of the game's clock.
namespace TourTimes {

// A page's slide in or out, with a frame to spare.
inline constexpr double kSlide = 0.4;
// The loading gauge fills in 7 s.
inline constexpr double kLoading = 7.5;
// The box opens and play starts.
inline constexpr double kOpening = 1.8;
// The new-food and achievement notices hang over the header and the buttons for a few seconds.
inline constexpr double kNotices = 6.0;
// From the start of the topping stage until its page has slid in.
inline constexpr double kToppingStage = 2.55;
// The finish animation: the lid is closing at the middle shot; the next button shows after 5.4 s.
inline constexpr double kFinishMiddle = 2.0;
inline constexpr double kFinishRest = 3.5;
// After the next button: the result page opens after 1.5 s, and its best-score stamp flies.
inline constexpr double kToResult = 2.7;
// A fling has stopped: a finger on a moving list only stops it.
inline constexpr double kFlingStops = 2.5;

} // namespace TourTimes
