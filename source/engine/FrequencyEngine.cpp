#include "engine/FrequencyEngine.h"

namespace
{
// Weights of the main, second and third frequency in the mix.
constexpr std::array<float, FrequencyEngine::numUserOscillators> userWeights { 1.0f, 0.7f, 0.5f };

// Headroom: up to nine oscillators add up before this scale and the gain.
constexpr float outputScale = 0.4f;

// Sub-harmonics: below a 20 Hz main frequency they would fall under 10 Hz, below anything audible.
struct SubHarmonic
{
    float frequencyRatio; // of the main frequency
    float levelFactor;    // gain = sub level x this
};

constexpr std::array<SubHarmonic, 2> subHarmonics { { { 0.5f, 0.7f }, { 0.75f, 0.3f } } };
constexpr float subHarmonicMinimumHz = 20.0f;

// Overtones: harmonics 2 to 5 of the main frequency, harmonic n at 1 / n of the overtone level, like the upper
// partials of a sawtooth.
constexpr std::array<int, 4> overtoneNumbers { 2, 3, 4, 5 };

// A level at or below this leaves its group off.
constexpr float levelThreshold = 0.01f;

static_assert (subHarmonics.size() + overtoneNumbers.size() <= (std::size_t) FrequencyEngine::numHarmonicSlots,
               "both groups must fit into the harmonic oscillators");
} // namespace

void FrequencyEngine::prepare (double sampleRate) noexcept
{
    for (auto& oscillator : oscillators)
        oscillator.sampleRate = sampleRate;
}

void FrequencyEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (! hasFrequency || ! enabled || numSamples < 1)
        return;

    const auto outputGain = gain * outputScale;

    for (int i = 0; i < numSamples; ++i)
    {
        auto userSum = 0.0f;

        for (int k = 0; k < numUserOscillators; ++k)
        {
            // The main oscillator always runs (inactive, it returns 0); the second and third only while active.
            auto& oscillator = oscillators[(std::size_t) k];

            if (k == 0 || oscillator.active)
                userSum += userWeights[(std::size_t) k] * oscillator.process();
        }

        auto harmonicSum = 0.0f;

        for (int slot = 0; slot < numHarmonics; ++slot)
            harmonicSum += harmonicGains[(std::size_t) slot]
                           * oscillators[(std::size_t) (firstHarmonicOscillator + slot)].process();

        const auto out = outputGain * (userSum + harmonicSum);
        left[i] += out;
        right[i] += out;
    }
}

void FrequencyEngine::setEnabled (bool shouldBeEnabled) noexcept
{
    if (enabled && ! shouldBeEnabled)
        for (auto& oscillator : oscillators)
            oscillator.phase = 0.0;

    enabled = shouldBeEnabled;
}

void FrequencyEngine::setFrequency (float hz) noexcept
{
    auto& mainOscillator = oscillators[0];
    mainOscillator.frequency = hz;
    baseFrequency = hz;
    updateHarmonics();

    hasFrequency = hz > 0.0f;
    mainOscillator.active = hasFrequency;
}

void FrequencyEngine::setSubLevel (float level) noexcept
{
    subLevel = level;
    updateHarmonics();
}

void FrequencyEngine::setOvertoneLevel (float level) noexcept
{
    overtoneLevel = level;
    updateHarmonics();
}

void FrequencyEngine::updateHarmonics() noexcept
{
    // Only frequencies, gains and the active flags change here: each oscillator keeps its phase, so an overtone that
    // moves up two slots when the sub-harmonics come on continues from the phase of its new oscillator.
    auto slot = 0;

    auto assign = [this, &slot] (float hz, float slotGain) {
        auto& oscillator = oscillators[(std::size_t) (firstHarmonicOscillator + slot)];
        oscillator.frequency = hz;
        oscillator.active = true;
        harmonicGains[(std::size_t) slot] = slotGain;
        ++slot;
    };

    if (baseFrequency > subHarmonicMinimumHz && subLevel > levelThreshold)
        for (const auto& sub : subHarmonics)
            assign (sub.frequencyRatio * baseFrequency, sub.levelFactor * subLevel);

    if (overtoneLevel > levelThreshold)
        for (const auto number : overtoneNumbers)
            assign ((float) number * baseFrequency, overtoneLevel / (float) number);

    numHarmonics = slot;
}
