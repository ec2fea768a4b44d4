#include "engine/BeatGenerator.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The isochronic pulse, in fractions of one beat cycle: a 5 % rise, a hold, a 5 % fall, then silence. The fall ends at
// the single-precision sum of its start and its length (0.65000004), which is what the comparisons below use.
constexpr float pulseRampLength = 0.05f;
constexpr float pulseHoldEnd = 0.6f;
constexpr float pulseFallEnd = pulseHoldEnd + pulseRampLength;

float pulseEnvelope (float position) noexcept
{
    if (position < pulseRampLength)
        return position / pulseRampLength;
    if (position < pulseHoldEnd)
        return 1.0f;
    if (position < pulseFallEnd)
        return (pulseFallEnd - position) / pulseRampLength;
    return 0.0f;
}

double advancePhase (double& phase, double stepCycles) noexcept
{
    phase += stepCycles;
    if (phase > 1.0) // one subtraction is enough: no tone in range steps a whole cycle per sample
        phase -= 1.0;
    return phase;
}

constexpr float monauralMix = 0.5f; // keeps the sum of the two tones at the level of one
} // namespace

void BeatGenerator::prepare (double newSampleRate) noexcept
{
    // A non-positive rate would turn every phase step into inf or NaN: keep the last good one.
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
}

float BeatGenerator::advanceSine (double& phase, double frequencyHz) const noexcept
{
    return std::sin ((float) (twoPi * advancePhase (phase, frequencyHz / sampleRate)));
}

void BeatGenerator::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    const auto leftHz = (double) (swapEars ? carrier + beat : carrier);
    const auto rightHz = (double) (swapEars ? carrier : carrier + beat);

    switch (mode)
    {
        case binaural:
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sineL = advanceSine (phaseL, leftHz);
                const auto sineR = advanceSine (phaseR, rightHz);
                left[i] += gain * sineL;
                right[i] += gain * sineR;
            }
            break;

        case isochronic:
            // One tone in both ears: the ear swap plays no part and the right phase stands still.
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sine = advanceSine (phaseL, (double) carrier);
                const auto position = (float) advancePhase (pulsePhase, (double) beat / sampleRate);
                const auto out = pulseEnvelope (position) * sine;
                left[i] += gain * out;
                right[i] += gain * out;
            }
            break;

        case monaural:
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sineL = advanceSine (phaseL, leftHz);
                const auto sineR = advanceSine (phaseR, rightHz);
                const auto mixed = (sineL + sineR) * monauralMix;
                left[i] += gain * mixed;
                right[i] += gain * mixed;
            }
            break;

        default:
            break;
    }
}
