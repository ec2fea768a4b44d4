#include "engine/HealingReverb.h"

#include <algorithm>

namespace
{
// Line lengths in samples at the tuning rate, chosen so that the combs' echoes do not pile up on one another. The
// right channel's lines are longer by the stereo spread, which decorrelates the two wet channels.
constexpr double tuningSampleRate = 44100.0;
constexpr std::array<int, HealingReverb::numCombsPerChannel> combTunings { 1557, 1617, 1491, 1422,
                                                                           1277, 1356, 1188, 1116 };
constexpr std::array<int, HealingReverb::numAllpassesPerChannel> allpassTunings { 556, 441, 341, 225 };
constexpr float stereoSpreadSamples = 23.0f;

constexpr double preDelaySeconds = 0.1;

constexpr float inputGain = 0.15f;     // of the mono input into all sixteen combs
constexpr float combSumScale = 0.125f; // averages the eight combs of a channel

// decay 0..1 maps to a comb feedback of 0.5..0.99: at 1 the tail lasts about 20 s, never forever.
constexpr float minimumFeedback = 0.5f;
constexpr float feedbackRange = 0.49f;

constexpr float maximumDampingMemory = 0.4f; // damping 1 keeps 40 % of the low-pass state per sample
} // namespace

HealingReverb::HealingReverb()
{
    prepare (sampleRate);
}

void HealingReverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto scale = (float) (newSampleRate / tuningSampleRate);
    const auto spread = (int) (stereoSpreadSamples * scale);

    for (std::size_t k = 0; k < combTunings.size(); ++k)
    {
        const auto leftSize = (int) (scale * (float) combTunings[k]);
        combs[k].setSize (leftSize);
        combs[k + numCombsPerChannel].setSize (leftSize + spread);
    }

    for (std::size_t k = 0; k < allpassTunings.size(); ++k)
    {
        const auto leftSize = (int) (scale * (float) allpassTunings[k]);
        allpasses[k].setSize (leftSize);
        allpasses[k + numAllpassesPerChannel].setSize (leftSize + spread);
    }

    preDelaySize = std::max (1, (int) (newSampleRate * preDelaySeconds)); // at least one sample to index
    preDelay.resize ((std::size_t) preDelaySize, 0.0f);
    preDelayWriteIndex = 0;
}

void HealingReverb::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    // The processor clamps the settings already; clamping again here keeps any other caller from making the combs
    // unstable (a feedback above 1 grows without bound).
    const auto feedback = std::clamp (decay, 0.0f, 1.0f) * feedbackRange + minimumFeedback;
    const auto damp1 = std::clamp (damping, 0.0f, 1.0f) * maximumDampingMemory;
    const auto damp2 = 1.0f - damp1;
    const auto crossFeed = std::clamp (width, 0.0f, 1.0f);
    const auto wet = std::clamp (mix, 0.0f, 1.0f);
    const auto dry = 1.0f - wet;

    // A stretch at a time: the pre-delay, then each channel's combs over the whole stretch (summing in comb order,
    // as sample by sample), then each allpass over it in series, then the mix. The arithmetic of every sample
    // is the same as the sample-by-sample order gives.
    for (int start = 0; start < numSamples; start += runSamples)
    {
        const auto count = std::min (runSamples, numSamples - start);
        auto* inL = left + start;
        auto* inR = right + start;

        // The ring holds exactly preDelaySize samples: what is read here went in that many samples ago.
        for (int i = 0; i < count; ++i)
        {
            auto& preDelaySlot = preDelay[(std::size_t) preDelayWriteIndex];
            combInput[(std::size_t) i] = preDelaySlot * inputGain;
            preDelaySlot = (inL[i] + inR[i]) * 0.5f;

            if (++preDelayWriteIndex >= preDelaySize)
                preDelayWriteIndex = 0;
        }

        std::fill_n (wetLeft.begin(), count, 0.0f);
        std::fill_n (wetRight.begin(), count, 0.0f);

        CombFilter::processBank<numCombsPerChannel> (
            combs.data(), combInput.data(), wetLeft.data(), count, feedback, damp1, damp2);
        CombFilter::processBank<numCombsPerChannel> (
            combs.data() + numCombsPerChannel, combInput.data(), wetRight.data(), count, feedback, damp1, damp2);

        for (int i = 0; i < count; ++i)
        {
            wetLeft[(std::size_t) i] *= combSumScale;
            wetRight[(std::size_t) i] *= combSumScale;
        }

        for (std::size_t k = 0; k < numAllpassesPerChannel; ++k)
            allpasses[k].process (wetLeft.data(), count);

        for (std::size_t k = numAllpassesPerChannel; k < 2 * numAllpassesPerChannel; ++k)
            allpasses[k].process (wetRight.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto wetL = wetLeft[(std::size_t) i];
            const auto wetR = wetRight[(std::size_t) i];
            inL[i] = inL[i] * dry + (wetL + crossFeed * wetR) * wet;
            inR[i] = inR[i] * dry + (wetR + crossFeed * wetL) * wet;
        }
    }
}
