#include "engine/BreathPattern.h"

#include <cmath>

#include <juce_core/juce_core.h>

namespace
{
// Phases of the fixed patterns, seconds, by the pattern's choice index. Index 0 is "Off" and 5 "Custom".
constexpr std::array<std::array<float, BreathPattern::numPhases>, 4> fixedPatterns { {
    { 4.0f, 0.0f, 4.0f, 0.0f }, // Relaxed (4-4)
    { 4.0f, 7.0f, 8.0f, 0.0f }, // Deep (4-7-8)
    { 2.0f, 0.0f, 2.0f, 0.0f }, // Energizing (2-2)
    { 4.0f, 4.0f, 4.0f, 4.0f }, // Box (4-4-4-4)
} };
constexpr int offPattern = 0;
constexpr float pi = juce::MathConstants<float>::pi;

// Lung fill 0..1 at time t of the cycle: rising, full, falling, empty.
float lungFill (float t, const std::array<float, BreathPattern::numPhases>& phases) noexcept
{
    const auto [inhale, fullHold, exhale, emptyHold] = phases;
    juce::ignoreUnused (emptyHold);

    if (t < inhale)
        return t / inhale;
    if (t < inhale + fullHold)
        return 1.0f;
    if (t < inhale + fullHold + exhale)
        return 1.0f - ((t - inhale) - fullHold) / exhale;
    return 0.0f;
}
} // namespace

float BreathPattern::advance (int patternIndex, float depth, double blockSeconds) noexcept
{
    if (patternIndex >= 1 && patternIndex <= (int) fixedPatterns.size())
        breathPhases = fixedPatterns[(size_t) patternIndex - 1];

    const auto cycle = ((breathPhases[0] + breathPhases[1]) + breathPhases[2]) + breathPhases[3];
    depth = juce::jlimit (0.0f, 1.0f, depth);

    if (patternIndex == offPattern || ! (cycle > 0.0f))
        return 1.0f;

    // One wrap per block: after a change to a shorter pattern the position walks back into the cycle block by block.
    auto t = breathTime + blockSeconds;
    if (t >= cycle)
        t -= cycle;
    breathTime = t;

    const auto fill = lungFill ((float) t, breathPhases);
    return (0.5f - 0.5f * std::cos (pi * fill)) * depth + (1.0f - depth);
}
