/*
 * Implements the session clock that advance() steps once per audio block: gain 1 until the length
 * passes, a raised-cosine fall over the closing fade, then 0, latched as finished until stop() or
 * start() resets the flags and the elapsed time.
 */
#include "engine/SessionTimer.h"

#include <cmath>

#include <juce_core/juce_core.h>

void SessionTimer::start (float lengthSeconds) noexcept
{
    sessionEnabled = true;
    sessionRunning = true;
    sessionFinished = false;
    sessionSeconds = lengthSeconds;
    sessionFadeSeconds = closingFadeSeconds;
    sessionElapsed = 0.0;
}

void SessionTimer::stop() noexcept
{
    sessionFinished = false;
    sessionElapsed = 0.0;
    sessionEnabled = false;
    sessionRunning = false;
}

float SessionTimer::advance (double blockSeconds) noexcept
{
    if (! sessionEnabled)
        return 1.0f;
    // Checked after the enabled flag, so a finished session stays muted until stop() clears both.
    if (sessionFinished)
        return 0.0f;
    if (! sessionRunning)
        return 1.0f;

    sessionElapsed += blockSeconds;

    if (sessionElapsed >= (double) (sessionSeconds + sessionFadeSeconds))
    {
        sessionRunning = false;
        sessionFinished = true;
        return 0.0f;
    }

    if (sessionElapsed > (double) sessionSeconds)
    {
        // Example: a length of 1800 s and 1815 s elapsed give position 0.5, so the gain is 0.5 +
        // 0.5 * cos(pi / 2) = 0.5.
        const auto fadePosition = (float) ((sessionElapsed - sessionSeconds) / sessionFadeSeconds);
        return 0.5f + 0.5f * std::cos (juce::MathConstants<float>::pi * fadePosition);
    }

    return 1.0f;
}

int SessionTimer::getSecondsRemaining() const noexcept
{
    if (! sessionRunning)
        return -1;

    // Single precision as the read-out has always shown it: the elapsed time narrowed first.
    const auto remaining = sessionSeconds - (float) sessionElapsed;
    return remaining > 0.0f ? (int) remaining : 0;
}
