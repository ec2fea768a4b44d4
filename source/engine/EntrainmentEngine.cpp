/*
 * Renders the entrainment source a fixed-size chunk at a time: both generators fill the zeroed
 * scratch buffers, and their sum is added into the caller's stereo pair. prepare forwards the rate
 * to both generators.
 */
#include "engine/EntrainmentEngine.h"

#include <algorithm>

#include <juce_audio_basics/juce_audio_basics.h>

void EntrainmentEngine::prepare (double sampleRate) noexcept
{
    beats.prepare (sampleRate);
    nature.prepare (sampleRate);
}

void EntrainmentEngine::process (float* left, float* right, int numSamples) noexcept
{
    // Returning here keeps both generators from advancing, so a disabled source resumes where it
    // stopped.
    if (! enabled || numSamples < 1)
        return;

    // Long decays (the thunder's amplitude) would otherwise run into denormals when used outside the processor.
    const juce::ScopedNoDenormals noDenormals;

    for (int start = 0; start < numSamples; start += chunkSamples)
    {
        // The last chunk is shorter: 600 samples run as 256, 256 and 88.
        const auto count = std::min (chunkSamples, numSamples - start);
        std::fill_n (beatLeft.begin(), count, 0.0f);
        std::fill_n (beatRight.begin(), count, 0.0f);
        std::fill_n (natureLeft.begin(), count, 0.0f);
        std::fill_n (natureRight.begin(), count, 0.0f);

        beats.process (beatLeft.data(), beatRight.data(), count);
        nature.process (natureLeft.data(), natureRight.data(), count);

        for (int i = 0; i < count; ++i)
        {
            // Adds to whatever the buffers already hold.
            left[start + i] += beatLeft[(size_t) i] + natureLeft[(size_t) i];
            right[start + i] += beatRight[(size_t) i] + natureRight[(size_t) i];
        }
    }
}
