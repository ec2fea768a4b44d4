/*
 * Drives a start-to-end frequency glide one block at a time. start() resets the elapsed time and
 * arms the sweep, advance() adds each block's length and shapes the fraction done, and stop()
 * disarms the sweep.
 */
#include "engine/FrequencySweep.h"

#include <cmath>

#include <juce_core/juce_core.h>

void FrequencySweep::start (float startHz, float endHz, float seconds, bool loop) noexcept
{
    sweepStartHz = startHz;
    sweepEndHz = endHz;
    sweepSeconds = seconds;
    sweepLoop = loop;
    sweepEnabled = true;
    sweepActive = true;
    sweepElapsed = 0.0;
}

void FrequencySweep::stop() noexcept
{
    sweepElapsed = 0.0;
    sweepEnabled = false;
    sweepActive = false;
}

float FrequencySweep::advance (double blockSeconds) noexcept
{
    // The negated comparison also catches a NaN length: nothing advances and the start frequency
    // is returned.
    if (! isRunning() || ! (sweepSeconds > 0.0f))
        return sweepStartHz;

    sweepElapsed += blockSeconds;
    auto position = (float) (sweepElapsed / sweepSeconds);

    if (position >= 1.0f)
    {
        if (! sweepLoop)
        {
            sweepActive = false;
            return sweepEndHz;
        }
        // On a loop, any overshoot past the end is dropped and the glide restarts exactly at the
        // start frequency.
        sweepElapsed = 0.0;
        position = 0.0f;
    }

    // Raised cosine from 0 to 1. For example, position 0.5 gives cos(pi/2) = 0 and a shape of 0.5,
    // so 432 to 528 Hz yields 480 Hz.
    const auto shape = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * position);
    return sweepStartHz + (sweepEndHz - sweepStartHz) * shape;
}
