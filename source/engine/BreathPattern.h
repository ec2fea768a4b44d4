#pragma once

#include <array>

/**
    The breathing envelope: swells and ebbs the whole output along a cycle of inhale, hold, exhale and hold.

    The gain swings between 1 - depth (empty lungs) and 1 (full lungs) on raised-cosine shoulders. The position in
    the cycle is kept while the pattern is "Off" and across pattern changes, so a new pattern continues from it.
    Audio thread only.
*/
class BreathPattern
{
public:
    static constexpr int numPhases = 4; // inhale, hold, exhale, hold

    /** Moves the cycle on by one block of the given pattern index (0 "Off" .. 5 "Custom") and returns the gain that
        the whole block is multiplied by. A depth outside 0..1 is clamped. */
    float advance (int patternIndex, float depth, double blockSeconds) noexcept;

    /** Inhale, hold, exhale and hold in seconds of the last fixed pattern that ran; "Custom" plays these. */
    const std::array<float, numPhases>& getPhases() const noexcept { return breathPhases; }

    /** Position in the current cycle, seconds. */
    double getTime() const noexcept { return breathTime; }

private:
    std::array<float, numPhases> breathPhases { 4.0f, 0.0f, 4.0f, 0.0f };
    double breathTime = 0.0;
};
