#pragma once

#include <algorithm>
#include <cmath>

/**
    Sines (and the phase wrap that goes with them) for the oscillator banks of the audio thread, written so that a
    plain loop over an array of arguments compiles to packed SSE2 code: no table, no branch, no library call, only
    adds, multiplies, compares and selects.

    Both stay within 2.5e-7 of the exact sine of their argument (a few roundings of a single-precision result near
    1; the unit test sweeps whole cycles). That is the size of the rounding of a single-precision sine argument near
    2 pi, so an oscillator that moves to them changes by no more than its float arithmetic already does.

    Header only, so that loops at the call sites can inline and vectorise them. Any thread; nothing allocates.
*/
namespace FastSine
{
namespace detail
{
    // Adding and subtracting 1.5 x 2^23 (2^52 for doubles) rounds to the nearest integer in the default rounding
    // mode, for magnitudes below 2^22 (2^51). Kept exact because the code is never built with -ffast-math.
    constexpr float floatRounder = 12582912.0f;
    constexpr double doubleRounder = 6755399441055744.0;

    // sin (2 pi x) ~ x (c1 + c3 x^2 + c5 x^4 + c7 x^6 + c9 x^8) for |x| <= 1/4 cycle: a minimax fit with an
    // error of 1.2e-8, below the single-precision rounding of the result.
    constexpr float c1 = 6.283185301890685f;
    constexpr float c3 = -41.34169186433845f;
    constexpr float c5 = 81.60326572878853f;
    constexpr float c7 = -76.59820792034161f;
    constexpr float c9 = 39.87323177793155f;

    constexpr double cyclesPerRadian = 0.15915494309189535; // 1 / (2 pi)

    // sin (2 pi r) for r in [-1/2, 1/2]. Folding |r| onto the first quarter cycle is exact: 0.5 - |r| is computed
    // without rounding for |r| >= 0.25. abs, min and copysign vectorise where a conditional expression would not.
    inline float sineOfReducedCycles (float r) noexcept
    {
        const auto a = std::abs (r);
        const auto x = std::min (a, 0.5f - a); // sin (2 pi a) = sin (2 pi (1/2 - a))
        const auto x2 = x * x;
        return std::copysign (x * (c1 + x2 * (c3 + x2 * (c5 + x2 * (c7 + x2 * c9)))), r);
    }
} // namespace detail

/** cycles - floor (cycles), bit for bit, for |cycles| below 2^51: a phase in cycles wrapped into [0, 1) from either
    side, however far it stepped. */
inline double wrapCycles (double cycles) noexcept
{
    // The offset from the nearest whole number is exact; adding 1 to a negative one rounds once, as the subtraction
    // of the floor does. (Written as the addition of a selected constant: a selected sum would stop the vectoriser.)
    const auto offset = cycles - ((cycles + detail::doubleRounder) - detail::doubleRounder);
    return offset + (offset < 0.0 ? 1.0 : 0.0);
}

/** cycles - floor (cycles), bit for bit, for cycles in [0, 2): a phase that was in [0, 1) after a step forwards of
    less than a whole cycle. Half the work of wrapCycles. */
inline double wrapForwardStep (double cycles) noexcept
{
    return cycles + (cycles >= 1.0 ? -1.0 : 0.0);
}

/** sin (2 pi cycles) for |cycles| below 2^22; the phase of an oscillator in cycles goes in unchanged. */
inline float ofCycles (float cycles) noexcept
{
    const auto nearest = (cycles + detail::floatRounder) - detail::floatRounder;
    return detail::sineOfReducedCycles (cycles - nearest); // exact: the difference is at most half a cycle
}

/** sin (radians) for |radians| below 10^15: std::sin (radians) to 2.5e-7. The argument is reduced in double
    precision, so a large, unwrapped one (a wobble that has run for hours) keeps its phase. */
inline float ofRadians (float radians) noexcept
{
    const auto cycles = (double) radians * detail::cyclesPerRadian;
    const auto nearest = (cycles + detail::doubleRounder) - detail::doubleRounder;
    return detail::sineOfReducedCycles ((float) (cycles - nearest));
}
} // namespace FastSine
