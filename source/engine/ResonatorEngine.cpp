#include "engine/ResonatorEngine.h"

#include <algorithm>

namespace
{
// Headroom for up to four voices of several partials each sounding together.
constexpr float outputScale = 0.3f;
} // namespace

void ResonatorEngine::prepare (double sampleRate) noexcept
{
    for (auto& voice : voices)
        voice.setSampleRate (sampleRate);
}

void ResonatorEngine::setInstrument (InstrumentType type) noexcept
{
    if (type == currentInstrument)
        return;

    currentInstrument = type;

    for (auto& voice : voices)
        voice.setInstrument (type);
}

void ResonatorEngine::strike (float velocity) noexcept
{
    auto* voice = &voices[0]; // all four sounding: voice 0 restarts, whichever struck first

    for (auto& candidate : voices)
    {
        if (! candidate.isActive())
        {
            voice = &candidate;
            break;
        }
    }

    voice->strike (currentInstrument, rootFrequency, velocity);
}

void ResonatorEngine::stopAll() noexcept
{
    for (auto& voice : voices)
        voice.stop();
}

void ResonatorEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (! enabled)
        return;

    const float outputGain = gain * outputScale;

    // The voices are summed in order 0 to 3 into a zeroed run, as they would be sample by sample.
    for (int start = 0; start < numSamples; start += runSamples)
    {
        const auto count = std::min (runSamples, numSamples - start);
        std::fill_n (mix.begin(), count, 0.0f);

        for (auto& voice : voices)
            voice.render (mix.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const float out = mix[(size_t) i] * outputGain;
            left[start + i] += out;
            right[start + i] += out;
        }
    }
}

void ResonatorEngine::setSustainTime (float seconds) noexcept
{
    for (auto& voice : voices)
        voice.setSustainTime (seconds);
}

void ResonatorEngine::setInfiniteSustain (bool shouldSustain) noexcept
{
    for (auto& voice : voices)
        voice.setInfiniteSustain (shouldSustain);
}
