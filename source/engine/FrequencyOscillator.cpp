#include "engine/FrequencyOscillator.h"

#include <array>
#include <cmath>

namespace
{
// Every sine of the oscillator takes a single-precision argument built with this value of 2 pi.
constexpr float twoPi = 6.2831855f;

// The soft square is the series of a square wave cut after its ninth harmonic: odd harmonics n at amplitude 1 / n.
constexpr std::array<int, 5> softSquareHarmonics { 1, 3, 5, 7, 9 };

// A harmonic sounds only up to 45 % of the sample rate, so that none lands near or beyond the Nyquist frequency and
// folds back as an inharmonic alias. Kept in single precision: the bound at 44.1 kHz is 19844.9995 Hz, just under
// 19845 Hz, so the ninth harmonic of 2205 Hz is already left out.
constexpr float softSquareBandLimit = 0.45f;

// Brings the truncated series (peak about 0.93 with its ripple) to a peak of about 0.74.
constexpr float softSquareLevel = 0.8f;
} // namespace

float FrequencyOscillator::process() noexcept
{
    if (! active || frequency <= 0.0f)
        return 0.0f;

    phase += (double) frequency / sampleRate;
    phase -= std::floor (phase); // a step of a whole cycle or more (overtones above the sample rate) wraps fully too

    const auto cyclePosition = (float) phase;

    switch (waveform)
    {
        case triangleWave:
            return 4.0f * std::abs (cyclePosition - 0.5f) - 1.0f; // +1 at the start of the cycle, -1 at its middle
        case softSquareWave:
            return softSquare (cyclePosition);
        default:
            return std::sin (twoPi * cyclePosition);
    }
}

float FrequencyOscillator::softSquare (float cyclePosition) const noexcept
{
    const auto boundHz = sampleRate * (double) softSquareBandLimit;
    auto sum = 0.0f;

    for (const auto harmonic : softSquareHarmonics)
    {
        const auto n = (float) harmonic;

        if ((double) (n * frequency) > boundHz)
            break; // the higher harmonics lie above the bound as well

        sum += std::sin ((cyclePosition * n) * twoPi) / n;
    }

    return softSquareLevel * sum;
}
