#include "engine/FrequencyOscillator.h"

#include <cmath>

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
    auto sum = 0.0f;

    for (const auto harmonic : softSquareHarmonics)
    {
        if (! isBelowBandLimit (harmonic, frequency, sampleRate))
            break; // the higher harmonics lie above the bound as well

        const auto n = (float) harmonic;
        sum += std::sin ((cyclePosition * n) * twoPi) / n;
    }

    return softSquareLevel * sum;
}
