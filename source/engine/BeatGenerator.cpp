#include "engine/BeatGenerator.h"

#include "engine/FastSine.h"

#include <algorithm>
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

void BeatGenerator::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples < 1 || (mode != binaural && mode != isochronic && mode != monaural))
        return;

    const auto leftHz = (double) (swapEars ? carrier + beat : carrier);
    const auto rightHz = (double) (swapEars ? carrier : carrier + beat);

    // A run at a time: the phases and the pulse sample by sample (each step depends on the last), the sines of the
    // run in one vectorised loop, then the mix.
    for (int start = 0; start < numSamples; start += maxRun)
    {
        const auto count = (std::size_t) std::min (maxRun, numSamples - start);
        auto* outL = left + start;
        auto* outR = right + start;

        switch (mode)
        {
            case binaural:
            case monaural:
                for (std::size_t i = 0; i < count; ++i)
                {
                    sineArguments[i] = (float) (twoPi * advancePhase (phaseL, leftHz / sampleRate));
                    secondArguments[i] = (float) (twoPi * advancePhase (phaseR, rightHz / sampleRate));
                }
                break;

            case isochronic:
            default:
                // One tone in both ears: the ear swap plays no part and the right phase stands still.
                for (std::size_t i = 0; i < count; ++i)
                {
                    sineArguments[i] = (float) (twoPi * advancePhase (phaseL, (double) carrier / sampleRate));
                    envelope[i] = pulseEnvelope ((float) advancePhase (pulsePhase, (double) beat / sampleRate));
                }
                break;
        }

        for (std::size_t i = 0; i < count; ++i)
            sineArguments[i] = FastSine::ofRadians (sineArguments[i]);

        if (mode == isochronic)
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                const auto out = envelope[i] * sineArguments[i];
                outL[i] += gain * out;
                outR[i] += gain * out;
            }

            continue;
        }

        for (std::size_t i = 0; i < count; ++i)
            secondArguments[i] = FastSine::ofRadians (secondArguments[i]);

        if (mode == binaural)
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                outL[i] += gain * sineArguments[i];
                outR[i] += gain * secondArguments[i];
            }
        }
        else
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                const auto mixed = (sineArguments[i] + secondArguments[i]) * monauralMix;
                outL[i] += gain * mixed;
                outR[i] += gain * mixed;
            }
        }
    }
}
