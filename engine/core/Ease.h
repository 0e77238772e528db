/*
 * Holds an easing curve as a small value that the constexpr factories build and apply evaluates.
 * The factories without a parameter set rate to 1, since apply reads it for Kind::In and no other
 * kind.
 */
#pragma once

namespace engine {

// An easing curve over progress t in [0, 1].
struct Ease {
    enum class Kind { Linear, ExponentialOut, In, BackIn, BackOut, BounceOut };
    Kind kind = Kind::Linear;
    // The exponent of In.
    float rate = 1.0f;

    static constexpr Ease linear() { return {Kind::Linear, 1.0f}; }
    static constexpr Ease exponentialOut() { return {Kind::ExponentialOut, 1.0f}; }
    static constexpr Ease in(float rate) { return {Kind::In, rate}; }
    static constexpr Ease backIn() { return {Kind::BackIn, 1.0f}; }
    static constexpr Ease backOut() { return {Kind::BackOut, 1.0f}; }
    static constexpr Ease bounceOut() { return {Kind::BounceOut, 1.0f}; }

    double apply(double t) const;
};

} // namespace engine
