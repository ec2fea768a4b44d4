#include "engine/HealingReverb.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../common/TestSignals.h"

using namespace velora::testing;

namespace
{
constexpr int blockSize = 512;

// Runs the reverb in place over the whole signal, block by block, as the audio callback does.
StereoSignal reverberate (HealingReverb& reverb, StereoSignal signal)
{
    const auto numSamples = (int) signal.left.size();

    for (int start = 0; start < numSamples; start += blockSize)
        reverb.process (
            signal.left.data() + start, signal.right.data() + start, std::min (blockSize, numSamples - start));

    return signal;
}

StereoSignal silence (int numSamples)
{
    return { std::vector<float> ((std::size_t) numSamples, 0.0f), std::vector<float> ((std::size_t) numSamples, 0.0f) };
}

std::vector<float> noise (int numSamples, unsigned seed, float amplitude)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples ((std::size_t) numSamples);

    for (auto& s : samples)
        s = distribution (generator);

    return samples;
}

HealingReverb makeWetReverb (double sampleRate, float decay, float damping, float width)
{
    HealingReverb reverb;
    reverb.prepare (sampleRate);
    reverb.decay = decay;
    reverb.damping = damping;
    reverb.width = width;
    reverb.mix = 1.0f; // the wet return alone, as the processor runs it
    return reverb;
}

int firstNonZero (const std::vector<float>& samples)
{
    const auto found = std::find_if (samples.begin(), samples.end(), [] (float s) { return s != 0.0f; });
    return found == samples.end() ? -1 : (int) (found - samples.begin());
}

// Reverberation time by Schroeder's backward integration of the impulse response's energy, the decay between -5
// and -25 dB fitted with a straight line and extended to 60 dB.
double measureRt60Seconds (const std::vector<float>& impulseResponse, double sampleRate)
{
    std::vector<double> remainingEnergy (impulseResponse.size());
    auto sum = 0.0;

    for (auto i = impulseResponse.size(); i-- > 0;)
    {
        sum += (double) impulseResponse[i] * impulseResponse[i];
        remainingEnergy[i] = sum;
    }

    double n = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;

    for (std::size_t i = 0; i < remainingEnergy.size(); ++i)
    {
        const auto db = 10.0 * std::log10 (remainingEnergy[i] / sum);

        if (db > -5.0 || db < -25.0)
            continue;

        const auto x = (double) i;
        n += 1;
        sumX += x;
        sumY += db;
        sumXX += x * x;
        sumXY += x * db;
    }

    const auto dbPerSample = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
    return -60.0 / dbPerSample / sampleRate;
}
} // namespace

TEST (HealingReverb, LinesScaleWithTheSampleRate)
{
    struct RateCase
    {
        double sampleRate;
        std::array<int, 8> combs;
        std::array<int, 4> allpasses;
        int spread;
        int preDelay;
    };

    // The 44.1 kHz tunings x rate / 44100, truncated (not rounded); the right lines are longer by trunc (23 x rate /
    // 44100). The second comb and allpass land on whole numbers (1617 / 44100 = 11 / 300, 441 / 44100 = 1 / 100).
    constexpr RateCase cases[] = {
        { 22050.0, { 778, 808, 745, 711, 638, 678, 594, 558 }, { 278, 220, 170, 112 }, 11, 2205 }, // 778.5, 11.5 cut
        { 44100.0, { 1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116 }, { 556, 441, 341, 225 }, 23, 4410 },
        { 48000.0, { 1694, 1760, 1622, 1547, 1389, 1475, 1293, 1214 }, { 605, 480, 371, 244 }, 25, 4800 },
        { 96000.0, { 3389, 3520, 3245, 3095, 2779, 2951, 2586, 2429 }, { 1210, 960, 742, 489 }, 50, 9600 },
        { 192000.0, { 6778, 7040, 6491, 6191, 5559, 5903, 5172, 4858 }, { 2420, 1920, 1484, 979 }, 100, 19200 },
    };

    HealingReverb reverb;

    for (const auto& rate : cases)
    {
        SCOPED_TRACE (rate.sampleRate);
        reverb.prepare (rate.sampleRate);
        EXPECT_EQ (reverb.getSampleRate(), rate.sampleRate);
        EXPECT_EQ (reverb.getPreDelaySize(), rate.preDelay);

        for (int k = 0; k < HealingReverb::numCombsPerChannel; ++k)
        {
            EXPECT_EQ (reverb.getCombSize (k), rate.combs[(std::size_t) k]) << "left comb " << k;
            EXPECT_EQ (reverb.getCombSize (k + 8), rate.combs[(std::size_t) k] + rate.spread) << "right comb " << k;
        }

        for (int k = 0; k < HealingReverb::numAllpassesPerChannel; ++k)
        {
            EXPECT_EQ (reverb.getAllpassSize (k), rate.allpasses[(std::size_t) k]) << "left allpass " << k;
            EXPECT_EQ (reverb.getAllpassSize (k + 4), rate.allpasses[(std::size_t) k] + rate.spread)
                << "right allpass " << k;
        }
    }
}

// An impulse reaches the output after the pre-delay plus the shortest comb: halved into the mono sum, x 0.15 into
// the combs, x 0.125 for the average of eight, and through four allpasses that each invert it once (+ again).
// With width 0 the right channel starts later by the spread.
TEST (HealingReverb, FirstEchoOfAnImpulseArrivesAfterPreDelayAndShortestComb)
{
    struct ImpulseCase
    {
        double sampleRate;
        int expectedLeftStart;  // pre-delay + shortest left comb
        int expectedRightStart; // + spread
    };

    constexpr ImpulseCase cases[] = {
        { 44100.0, 4410 + 1116, 4410 + 1116 + 23 },
        { 48000.0, 4800 + 1214, 4800 + 1214 + 25 },
        { 96000.0, 9600 + 2429, 9600 + 2429 + 50 },
        { 192000.0, 19200 + 4858, 19200 + 4858 + 100 },
    };

    const auto expectedFirstSample = 0.5f * 0.15f * 0.125f;

    for (const auto& rate : cases)
    {
        SCOPED_TRACE (rate.sampleRate);
        auto reverb = makeWetReverb (rate.sampleRate, 0.7f, 0.3f, 0.0f);
        auto impulse = silence (rate.expectedRightStart + 100);
        impulse.left[0] = 1.0f;

        const auto out = reverberate (reverb, impulse);
        ASSERT_EQ (firstNonZero (out.left), rate.expectedLeftStart);
        ASSERT_EQ (firstNonZero (out.right), rate.expectedRightStart);
        EXPECT_EQ (out.left[(std::size_t) rate.expectedLeftStart], expectedFirstSample);
        EXPECT_EQ (out.right[(std::size_t) rate.expectedRightStart], expectedFirstSample);
    }
}

TEST (HealingReverb, InputIsSummedToMono)
{
    const auto input = noise (48000, 7, 0.5f);
    auto leftOnly = silence (48000);
    auto rightOnly = silence (48000);
    leftOnly.left = input;
    rightOnly.right = input;

    auto reverbA = makeWetReverb (48000.0, 0.7f, 0.3f, 0.5f);
    auto reverbB = makeWetReverb (48000.0, 0.7f, 0.3f, 0.5f);
    const auto fromLeft = reverberate (reverbA, leftOnly);
    const auto fromRight = reverberate (reverbB, rightOnly);

    EXPECT_EQ (fromLeft.left, fromRight.left);
    EXPECT_EQ (fromLeft.right, fromRight.right);
    EXPECT_NE (fromLeft.left, fromLeft.right); // the spread keeps the sides apart at width 0.5
    EXPECT_GT (rms (fromLeft.left, 24000, 48000), 0.01);
}

TEST (HealingReverb, FullWidthSendsBothSidesTheSameSum)
{
    StereoSignal input { noise (48000, 11, 0.5f), noise (48000, 12, 0.5f) };
    auto reverb = makeWetReverb (48000.0, 0.9f, 0.2f, 1.0f);
    const auto out = reverberate (reverb, input);

    EXPECT_EQ (out.left, out.right);
    EXPECT_GT (rms (out.left, 24000, 48000), 0.01);
}

TEST (HealingReverb, MixBlendsDryAndWet)
{
    const StereoSignal input { noise (20000, 21, 0.5f), noise (20000, 22, 0.5f) };

    auto dryReverb = makeWetReverb (44100.0, 0.7f, 0.3f, 0.8f);
    dryReverb.mix = 0.0f;
    const auto dry = reverberate (dryReverb, input);
    EXPECT_EQ (dry.left, input.left);
    EXPECT_EQ (dry.right, input.right);

    auto wetReverb = makeWetReverb (44100.0, 0.7f, 0.3f, 0.8f);
    const auto wet = reverberate (wetReverb, input);

    auto blendReverb = makeWetReverb (44100.0, 0.7f, 0.3f, 0.8f);
    blendReverb.mix = 0.25f;
    const auto blend = reverberate (blendReverb, input);

    for (std::size_t i = 0; i < input.left.size(); ++i)
    {
        ASSERT_NEAR (blend.left[i], 0.75f * input.left[i] + 0.25f * wet.left[i], 1.0e-6);
        ASSERT_NEAR (blend.right[i], 0.75f * input.right[i] + 0.25f * wet.right[i], 1.0e-6);
    }
}

// Undamped, a comb of length D samples and feedback g loses 60 dB in D x 3 / -log10 (g) samples; the feedback is
// 0.5 at decay 0, 0.794 at decay 0.6 and 0.99 at decay 1. With the left combs between 1116 and 1617 samples at
// 44.1 kHz that brackets the reverberation time: 0.252..0.365 s, 0.759..1.099 s and 17.4..25.2 s (widened by 10 %).
TEST (HealingReverb, DecayTimeFollowsTheDecaySetting)
{
    struct DecayCase
    {
        float decay;
        double minSeconds, maxSeconds;
        double renderSeconds;
    };

    constexpr DecayCase cases[] = {
        { 0.0f, 0.227, 0.402, 3.0 },
        { 0.6f, 0.683, 1.209, 6.0 },
        { 1.0f, 15.66, 27.72, 40.0 },
    };

    constexpr double sampleRate = 44100.0;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.decay);
        auto reverb = makeWetReverb (sampleRate, row.decay, 0.0f, 0.0f);
        auto impulse = silence ((int) (row.renderSeconds * sampleRate));
        impulse.left[0] = 1.0f;

        const auto rt60 = measureRt60Seconds (reverberate (reverb, impulse).left, sampleRate);
        EXPECT_GT (rt60, row.minSeconds);
        EXPECT_LT (rt60, row.maxSeconds);
    }
}

// The longest tail, undamped at full feedback and full width, under loud noise and then silence, with no
// flush-to-zero mode set: finite, never subnormal, bounded, and dying away once the input stops.
TEST (HealingReverb, LongestTailStaysFiniteAndBounded)
{
    constexpr double sampleRate = 48000.0;
    constexpr int fedSamples = 20 * 48000;
    constexpr int tailSamples = 10 * 48000;

    auto input = silence (fedSamples + tailSamples);
    const auto fed = noise (fedSamples, 3, 0.5f);
    std::copy (fed.begin(), fed.end(), input.left.begin());
    std::copy (fed.rbegin(), fed.rend(), input.right.begin());

    auto reverb = makeWetReverb (sampleRate, 1.0f, 0.0f, 1.0f);
    const auto out = reverberate (reverb, input);

    // Each comb's noise gain is 1 / sqrt (1 - 0.99^2) = 7.1: input RMS 0.2 gives comb RMS about 0.2 and an output
    // RMS about 0.4 with both sides summed, so peaks stay far below 5.
    for (const auto* side : { &out.left, &out.right })
        for (const auto s : *side)
        {
            ASSERT_TRUE (std::isfinite (s));
            ASSERT_NE (std::fpclassify (s), FP_SUBNORMAL);
            ASSERT_LT (std::abs (s), 5.0f);
        }

    const auto lastFedSecond = rms (out.left, (size_t) fedSamples - 48000, (size_t) fedSamples);
    const auto lastTailSecond =
        rms (out.left, (size_t) (fedSamples + tailSamples) - 48000, (size_t) (fedSamples + tailSamples));
    EXPECT_GT (lastFedSecond, 0.05);
    EXPECT_LT (lastTailSecond, 0.25 * lastFedSecond);
    EXPECT_GT (lastTailSecond, 0.0); // still ringing after 10 s
}

TEST (HealingReverb, EmptyBlockChangesNothing)
{
    auto reverb = makeWetReverb (44100.0, 0.7f, 0.3f, 0.8f);
    float left = 0.5f;
    float right = -0.5f;
    reverb.process (&left, &right, 0);
    reverb.process (nullptr, nullptr, 0);
    EXPECT_EQ (left, 0.5f);
    EXPECT_EQ (right, -0.5f);

    // ... and the state did not move: the first echo still comes on time.
    auto impulse = silence (6000);
    impulse.left[0] = 1.0f;
    EXPECT_EQ (firstNonZero (reverberate (reverb, impulse).left), 4410 + 1116);
}

TEST (HealingReverb, RunsBeforeItIsPreparedLikeAt44100Hz)
{
    const StereoSignal input { noise (20000, 5, 0.5f), noise (20000, 6, 0.5f) };

    HealingReverb unprepared;
    unprepared.mix = 1.0f;
    auto prepared = makeWetReverb (44100.0, unprepared.decay, unprepared.damping, unprepared.width);

    const auto out = reverberate (unprepared, input);
    EXPECT_EQ (out.left, reverberate (prepared, input).left);
    EXPECT_GT (rms (out.left, 10000, 20000), 0.01);
}

TEST (HealingReverb, PreparingAgainKeepsTheTailRinging)
{
    // Noise, then 0.2 s of silence so that the pre-delay holds silence too: what rings on lives in the combs.
    auto reverb = makeWetReverb (48000.0, 0.8f, 0.3f, 0.8f);
    auto input = silence (24000 + 9600);
    const auto fed = noise (24000, 9, 0.5f);
    std::copy (fed.begin(), fed.end(), input.left.begin());
    const auto beforeRms = rms (reverberate (reverb, input).left, 24000 + 4800, 24000 + 2 * 4800);

    reverb.prepare (48000.0);
    const auto after = reverberate (reverb, silence (4800));

    // The combs' contents survive, read from their starts again: the tail goes on at a like level.
    EXPECT_GT (rms (after.left, 2400, 4800), 0.3 * beforeRms);
}

TEST (HealingReverb, ProcessingNeverAllocatesNorDoesPreparingForAShorterOrEqualLine)
{
    auto reverb = makeWetReverb (96000.0, 0.7f, 0.3f, 0.8f);
    auto block = StereoSignal { noise (blockSize, 1, 0.5f), noise (blockSize, 2, 0.5f) };

    AllocationCounter allocations;

    for (int i = 0; i < 100; ++i)
        reverb.process (block.left.data(), block.right.data(), blockSize);

    reverb.prepare (96000.0);
    reverb.prepare (48000.0);
    reverb.process (block.left.data(), block.right.data(), blockSize);
    EXPECT_EQ (allocations.getCount(), 0u);
}

namespace
{
// A straightforward reverb, one sample at a time: the pre-delayed mono input through sixteen damped combs and eight
// allpasses, the two wet channels cross-fed by the width. Written here on its own with its own lines.
class ReferenceReverb
{
public:
    explicit ReferenceReverb (double sampleRate)
    {
        const auto scale = (float) (sampleRate / 44100.0);
        const auto spread = (int) (23.0f * scale);
        constexpr int combTunings[] = { 1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116 };
        constexpr int allpassTunings[] = { 556, 441, 341, 225 };

        for (size_t k = 0; k < 8; ++k)
        {
            combs[k].line.assign ((size_t) (int) (scale * (float) combTunings[k]), 0.0f);
            combs[k + 8].line.assign (combs[k].line.size() + (size_t) spread, 0.0f);
        }

        for (size_t k = 0; k < 4; ++k)
        {
            allpasses[k].line.assign ((size_t) (int) (scale * (float) allpassTunings[k]), 0.0f);
            allpasses[k + 4].line.assign (allpasses[k].line.size() + (size_t) spread, 0.0f);
        }

        preDelay.assign ((size_t) (int) (sampleRate * 0.1), 0.0f);
    }

    void process (float& left, float& right, float decay, float damping, float width)
    {
        const auto feedback = decay * 0.49f + 0.5f;
        const auto damp1 = damping * 0.4f;
        const auto damp2 = 1.0f - damp1;

        const auto inL = left, inR = right;
        const auto p = preDelay[preDelayIndex];
        preDelay[preDelayIndex] = (inL + inR) * 0.5f;
        preDelayIndex = (preDelayIndex + 1) % preDelay.size();
        const auto x = p * 0.15f;

        auto sumL = 0.0f, sumR = 0.0f;
        for (size_t k = 0; k < 16; ++k)
        {
            auto& comb = combs[k];
            const auto o = comb.line[comb.index];
            comb.store = o * damp2 + comb.store * damp1;
            comb.line[comb.index] = comb.store * feedback + x;
            comb.index = (comb.index + 1) % comb.line.size();
            (k < 8 ? sumL : sumR) += o;
        }

        auto wetL = sumL * 0.125f, wetR = sumR * 0.125f;
        for (size_t k = 0; k < 8; ++k)
        {
            auto& allpass = allpasses[k];
            auto& v = k < 4 ? wetL : wetR;
            const auto o = allpass.line[allpass.index];
            allpass.line[allpass.index] = o * 0.5f + v;
            allpass.index = (allpass.index + 1) % allpass.line.size();
            v = o - v;
        }

        left = inL * 0.0f + (wetL + width * wetR) * 1.0f;
        right = inR * 0.0f + (wetR + width * wetL) * 1.0f;
    }

private:
    struct Line
    {
        std::vector<float> line;
        size_t index = 0;
        float store = 0.0f;
    };

    std::array<Line, 16> combs;
    std::array<Line, 8> allpasses;
    std::vector<float> preDelay;
    size_t preDelayIndex = 0;
};
} // namespace

TEST (HealingReverb, FollowsTheStraightforwardReverbToTheBit)
{
    // The same arithmetic in the same order for every sample, whatever the block lengths: equal to the bit.
    for (const auto sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto reverb = makeWetReverb (sampleRate, 0.93f, 0.37f, 0.61f);
        ReferenceReverb reference (sampleRate);

        const auto numSamples = (int) (3.0 * sampleRate);
        const auto inputL = noise (numSamples, 5, 0.5f);
        const auto inputR = noise (numSamples, 6, 0.5f);
        constexpr int blockSizes[] = { 512, 1, 255, 256, 257, 4000 };

        for (int start = 0, block = 0; start < numSamples; ++block)
        {
            const auto count = std::min (blockSizes[block % 6], numSamples - start);
            std::vector<float> left (inputL.begin() + start, inputL.begin() + start + count);
            std::vector<float> right (inputR.begin() + start, inputR.begin() + start + count);
            reverb.process (left.data(), right.data(), count);

            for (int i = 0; i < count; ++i)
            {
                auto expectedL = inputL[(size_t) (start + i)], expectedR = inputR[(size_t) (start + i)];
                reference.process (expectedL, expectedR, 0.93f, 0.37f, 0.61f);
                ASSERT_EQ (left[(size_t) i], expectedL) << "sample " << start + i;
                ASSERT_EQ (right[(size_t) i], expectedR) << "sample " << start + i;
            }

            start += count;
        }
    }
}
