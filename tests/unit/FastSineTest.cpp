#include "engine/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586;

// A few roundings of a single-precision result near 1; an argument in radians adds the rounding of its reduction.
constexpr double sineTolerance = 2.5e-7;
constexpr double radiansTolerance = 3.0e-7;

float floatFromBits (std::uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

TEST (FastSine, CyclesFollowTheSineAndCosineOverWholeCycles)
{
    // Every 61st float in [0, 1) (over seventeen million of them, dense near 0 where floats crowd), then a uniform
    // sweep over -3..3 cycles: the arguments a phase in cycles, or a harmonic of one, can take.
    double worstSine = 0.0, worstCosine = 0.0, worstCentred = 0.0;

    const auto check = [&] (float cycles) {
        worstSine = std::max (worstSine, std::abs (FastSine::ofCycles (cycles) - std::sin (twoPi * cycles)));
        worstCosine = std::max (worstCosine, std::abs (FastSine::cosineOfCycles (cycles) - std::cos (twoPi * cycles)));

        if (std::abs (cycles) <= 0.5f)
            worstCentred =
                std::max (worstCentred, std::abs (FastSine::ofCentredCycles (cycles) - std::sin (twoPi * cycles)));
    };

    for (std::uint32_t bits = 0; bits < 0x3f800000u; bits += 61)
    {
        check (floatFromBits (bits));
        check (-floatFromBits (bits));
    }

    for (int i = -3000000; i <= 3000000; ++i)
        check ((float) i / 1.0e6f);

    EXPECT_LT (worstSine, sineTolerance);
    EXPECT_LT (worstCosine, sineTolerance);
    EXPECT_LT (worstCentred, sineTolerance);

    // Where the sine is exactly 0 or +-1.
    EXPECT_EQ (FastSine::ofCycles (0.0f), 0.0f);
    EXPECT_NEAR (FastSine::ofCycles (0.25f), 1.0f, sineTolerance);
    EXPECT_NEAR (FastSine::ofCycles (0.5f), 0.0f, sineTolerance);
    EXPECT_NEAR (FastSine::ofCycles (0.75f), -1.0f, sineTolerance);
    EXPECT_NEAR (FastSine::ofCycles (1.0f), 0.0f, sineTolerance);
}

TEST (FastSine, RadiansFollowTheSineOfTheSameFloatArgument)
{
    // The argument as a float, as the oscillators form it; the expected value is the exact sine of that float.
    double worst = 0.0;

    for (int i = -4000000; i <= 4000000; ++i)
    {
        const auto radians = (float) i * 2.5e-5f; // -100..100
        worst = std::max (worst, std::abs (FastSine::ofRadians (radians) - std::sin ((double) radians)));
    }

    // Large unwrapped arguments, such as a slow wobble's after hours: the reduction keeps the float's phase.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> large (-1.0e7f, 1.0e7f);

    for (int i = 0; i < 1000000; ++i)
    {
        const auto radians = large (generator);
        worst = std::max (worst, std::abs (FastSine::ofRadians (radians) - std::sin ((double) radians)));
    }

    EXPECT_LT (worst, radiansTolerance);
}

TEST (FastSine, WrapsEqualThePhaseLessItsFloor)
{
    std::mt19937 generator (11);
    std::uniform_real_distribution<double> anywhere (-1.0e6, 1.0e6);
    std::uniform_real_distribution<double> small (-4.0, 4.0);
    std::uniform_real_distribution<double> forward (0.0, 2.0);

    const auto expectWrapped = [] (double cycles, double wrapped) {
        const auto expected = cycles - std::floor (cycles);
        EXPECT_EQ (wrapped, expected) << "at " << cycles; // bit for bit, not merely close
    };

    for (int i = 0; i < 200000; ++i)
    {
        for (const auto cycles : { anywhere (generator), small (generator) })
            expectWrapped (cycles, FastSine::wrapCycles (cycles));

        const auto stepped = forward (generator);
        expectWrapped (stepped, FastSine::wrapForwardStep (stepped));
    }

    // Whole numbers, halves (where rounding to the nearest goes to the even neighbour) and values a hair below a
    // whole number from either side.
    for (const auto cycles :
         { 0.0, 1.0, 2.0, -1.0, -2.0, 0.5, 1.5, 2.5, -0.5, -1.5, 1.0 - 1.0e-16, -1.0e-17, 1.0e-300 })
        expectWrapped (cycles, FastSine::wrapCycles (cycles));

    for (const auto cycles : { 0.0, 0.5, 1.0, 1.5, 1.0 - 1.0e-16, 2.0 - 1.0e-15 })
        expectWrapped (cycles, FastSine::wrapForwardStep (cycles));

    // Centred: less the nearest whole number (halves to the even one), exactly, so within half a cycle of 0.
    for (int i = 0; i < 200000; ++i)
    {
        for (const auto cycles : { anywhere (generator), small (generator), 2.5, -3.5, 0.5 })
        {
            const auto centred = FastSine::centreCycles (cycles);
            EXPECT_EQ (centred, cycles - std::nearbyint (cycles)) << "at " << cycles;
            EXPECT_LE (std::abs (centred), 0.5) << "at " << cycles;
        }
    }
}

TEST (FastSine, SignOfTheSineMatchesTheLibrarySineExactly)
{
    // Every float near the multiples of pi up to 20 pi, where a rounding could move the sign, and a sweep between.
    const auto expectSameSign = [] (float radians) {
        EXPECT_EQ (FastSine::isSinePositive (radians), std::sin (radians) > 0.0f) << "at " << radians;
    };

    for (int k = -20; k <= 20; ++k)
    {
        auto radians = (float) (k * 3.141592653589793);

        for (int step = 0; step < 64; ++step)
            radians = std::nextafter (radians, -1.0e9f);

        for (int step = 0; step < 128; ++step, radians = std::nextafter (radians, 1.0e9f))
            expectSameSign (radians);
    }

    for (int i = -2000000; i <= 2000000; ++i)
        expectSameSign ((float) i * 3.1e-5f);
}
