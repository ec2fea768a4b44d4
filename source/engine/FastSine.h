#pragma once

#include <cmath>

/**
    Sines (and the phase wrap that goes with them) for the oscillator banks of the audio thread, written so that a
    plain loop over an array of arguments compiles to packed SSE2 code: no table, no branch, no library call, only
    adds, multiplies and, for the wraps, compares.

    They stay within 2.5e-7 of the exact sine or cosine of their argument (a few roundings of a single-precision
    result near 1; the unit test sweeps whole cycles), 3e-7 for an argument in radians. That is the size of the rounding
   of a single-precision sine argument near 2 pi, so an oscillator that moves to them changes by no more than its float
   arithmetic already does.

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

    // sin (2 pi r) ~ r (1/4 - r^2) (q0 + q1 r^2 + ... + q5 r^10) for |r| <= 1/2 cycle: the factor r (1/4 - r^2)
    // puts the zeros at 0 and at half a cycle exactly, and the polynomial, a minimax fit of the rest, errs by 1.2e-9,
    // below the single-precision rounding of the result. No folding, no branch: the same arithmetic for every lane.
    constexpr float q0 = 25.132741080067984f;
    constexpr float q1 = -64.83582257509276f;
    constexpr float q2 = 67.0767586863035f;
    constexpr float q3 = -38.4984187933649f;
    constexpr float q4 = 14.065504033877897f;
    constexpr float q5 = -3.1933717934217865f;

    constexpr double cyclesPerRadian = 0.15915494309189535; // 1 / (2 pi)

    // sin (2 pi r) for r in [-1/2, 1/2].
    inline float sineOfReducedCycles (float r) noexcept
    {
        const auto r2 = r * r;
        return r * (0.25f - r2) * (q0 + r2 * (q1 + r2 * (q2 + r2 * (q3 + r2 * (q4 + r2 * q5)))));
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

/** cycles less the nearest whole number, for |cycles| below 2^51: the same position in the cycle, in [-1/2, 1/2],
    exactly. An oscillator that keeps its phase centred wraps it and reduces it for ofCentredCycles in one step. */
inline double centreCycles (double cycles) noexcept
{
    return cycles - ((cycles + detail::doubleRounder) - detail::doubleRounder);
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

/** cos (2 pi cycles) for |cycles| below 2^22, as sin (2 pi (1/4 - |r|)) of the reduced phase r: within 2.5e-7. */
inline float cosineOfCycles (float cycles) noexcept
{
    const auto nearest = (cycles + detail::floatRounder) - detail::floatRounder;
    return detail::sineOfReducedCycles (0.25f - std::abs (cycles - nearest));
}

/** sin (2 pi cycles) for cycles in [-1/2, 1/2], as centreCycles leaves a phase: ofCycles without its reduction. */
inline float ofCentredCycles (float cycles) noexcept
{
    return detail::sineOfReducedCycles (cycles);
}

/** sin (radians) for |radians| below 10^15: std::sin (radians) to 3e-7. The argument is reduced in double
    precision, so a large, unwrapped one (a wobble that has run for hours) keeps its phase. */
inline float ofRadians (float radians) noexcept
{
    const auto cycles = (double) radians * detail::cyclesPerRadian;
    const auto nearest = (cycles + detail::doubleRounder) - detail::doubleRounder;
    return detail::sineOfReducedCycles ((float) (cycles - nearest));
}
/** Whether std::sin (radians) > 0, exactly, for |radians| below 10^15: the argument's position in the cycle, taken
    in double precision, lies in the first half. (No float lies close enough to a multiple of pi for the double
    reduction to misplace it, and the library sine keeps the sign of the true one.) For switches on a sine's sign,
    which must not follow a polynomial's rounding across the zero. */
inline bool isSinePositive (float radians) noexcept
{
    const auto cycles = (double) radians * detail::cyclesPerRadian;
    return cycles - ((cycles + detail::doubleRounder) - detail::doubleRounder) > 0.0;
}
} // namespace FastSine
