#include "engine/BeatGenerator.h"

#include <gtest/gtest.h>

#include "../common/TestSignals.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace velora::testing;

namespace
{
constexpr double testRate = 48000.0;

// A carrier of a quarter of the sample rate steps the tone exactly a quarter cycle per sample: every fourth sample
// (0, 4, 8, ...) sits on the sine's crest, 1.0, so the isochronic output there is the pulse envelope itself.
constexpr float quarterRateCarrier = 12000.0f;

BeatGenerator makeGenerator (int mode, float carrierHz, float beatHz, bool swapEars = false, float gain = 1.0f)
{
    BeatGenerator generator;
    generator.prepare (testRate);
    generator.setMode (mode);
    generator.setCarrier (carrierHz);
    generator.setBeat (beatHz);
    generator.setSwapEars (swapEars);
    generator.setGain (gain);
    return generator;
}

float peakOver (const std::vector<float>& signal, double fromSeconds, double toSeconds)
{
    const auto first = signal.begin() + (long) (fromSeconds * testRate);
    const auto last = signal.begin() + (long) (toSeconds * testRate);
    float peak = 0.0f;
    std::for_each (first, last, [&peak] (float s) { peak = std::max (peak, std::abs (s)); });
    return peak;
}

// The pulse envelope worked out by hand: at 10 Hz and 48 kHz a beat cycle is 4800 samples, and sample i has stepped
// the pulse to (i + 1) / 4800 of a cycle. The tone rises over 5 % of the cycle (240 samples), holds until 60 %
// (sample 2880) and falls over the next 5 % (until about sample 3120), then rests for the rest of the cycle.
double expectedPulseEnvelope (int sampleIndex)
{
    const auto stepsIntoCycle = (sampleIndex + 1) % 4800;
    if (stepsIntoCycle < 240)
        return stepsIntoCycle / 240.0;
    if (stepsIntoCycle < 2880)
        return 1.0;
    if (stepsIntoCycle < 3120)
        return (3120 - stepsIntoCycle) / 240.0;
    return 0.0;
}

bool isNearAnEnvelopeCorner (int sampleIndex)
{
    constexpr int corners[] { 0, 240, 2880, 3120, 4800 };
    const auto stepsIntoCycle = (sampleIndex + 1) % 4800;
    return std::any_of (
        std::begin (corners), std::end (corners), [&] (int corner) { return std::abs (stepsIntoCycle - corner) <= 2; });
}
} // namespace

TEST (BeatGenerator, BinauralPlaysTheCarrierInOneEarAndCarrierPlusBeatInTheOther)
{
    struct EarCase
    {
        bool swapEars;
        int leftHz, rightHz;
    };
    constexpr EarCase cases[] { { false, 200, 210 }, { true, 210, 200 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.swapEars ? "ears swapped" : "ears as they are");
        auto generator = makeGenerator (BeatGenerator::binaural, 200.0f, 10.0f, c.swapEars, 0.5f);
        const auto out = renderStereo (generator, (int) testRate);

        EXPECT_NEAR (risingZeroCrossings (out.left), c.leftHz, 1);
        EXPECT_NEAR (risingZeroCrossings (out.right), c.rightHz, 1);
        EXPECT_NEAR (peakOver (out.left, 0.0, 1.0), 0.5f, 1e-3f);
        EXPECT_NEAR (peakOver (out.right, 0.0, 1.0), 0.5f, 1e-3f);
    }
}

TEST (BeatGenerator, IsochronicPulseRisesHoldsFallsAndRests)
{
    auto generator = makeGenerator (BeatGenerator::isochronic, quarterRateCarrier, 10.0f);
    const auto out = renderStereo (generator, 2 * 4800);

    EXPECT_EQ (out.left, out.right);
    for (int i = 0; i < (int) out.left.size(); i += 4)
    {
        if (isNearAnEnvelopeCorner (i))
            continue;
        EXPECT_NEAR (out.left[(size_t) i], expectedPulseEnvelope (i), 1e-4) << "sample " << i;
    }

    // Exactly silent from the end of the fall to the end of the cycle, whatever the tone does.
    for (int i = 3122; i < 4798; ++i)
        ASSERT_EQ (out.left[(size_t) i], 0.0f) << "sample " << i;
}

TEST (BeatGenerator, IsochronicIgnoresTheEarSwapAndHoldsStillAtBeatZero)
{
    auto plain = makeGenerator (BeatGenerator::isochronic, 300.0f, 7.0f, false);
    auto swapped = makeGenerator (BeatGenerator::isochronic, 300.0f, 7.0f, true);
    EXPECT_EQ (renderStereo (plain, 9000).left, renderStereo (swapped, 9000).left);

    // A pulse standing at the start of its cycle keeps the tone silent.
    auto frozen = makeGenerator (BeatGenerator::isochronic, 300.0f, 0.0f);
    const auto out = renderStereo (frozen, 4800);
    EXPECT_EQ (out.left, std::vector<float> (4800, 0.0f));
    EXPECT_EQ (out.right, std::vector<float> (4800, 0.0f));
}

TEST (BeatGenerator, MonauralIsTheSameInBothEarsAndBeatsInLevel)
{
    auto generator = makeGenerator (BeatGenerator::monaural, 200.0f, 10.0f);
    const auto out = renderStereo (generator, (int) testRate);
    EXPECT_EQ (out.left, out.right);

    // The sum of 200 Hz and 210 Hz swells and cancels ten times a second: full at 0.1 s, 0.2 s ..., nearly silent
    // half-way between (within a quarter of a carrier cycle either side the level stays below sin (pi x 0.0125)).
    for (const auto loud : { 0.1, 0.2, 0.5 })
        EXPECT_GT (peakOver (out.left, loud - 0.0025, loud + 0.0025), 0.99f) << loud << " s";
    for (const auto quiet : { 0.05, 0.15, 0.55 })
        EXPECT_LT (peakOver (out.left, quiet - 0.00125, quiet + 0.00125), 0.05f) << quiet << " s";

    auto swapped = makeGenerator (BeatGenerator::monaural, 200.0f, 10.0f, true);
    EXPECT_EQ (renderStereo (swapped, (int) testRate).left, out.left);
}

TEST (BeatGenerator, UnknownModeRendersNothingAndMovesNoPhase)
{
    for (const auto mode : { 3, -1, 99 })
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        auto generator = makeGenerator (mode, 200.0f, 10.0f);
        std::vector<float> left (1000, 0.25f), right (1000, 0.25f);
        generator.process (left.data(), right.data(), 1000);
        EXPECT_EQ (left, std::vector<float> (1000, 0.25f));
        EXPECT_EQ (right, std::vector<float> (1000, 0.25f));

        // Still at the start: a binaural tone begins where a fresh one does.
        generator.setMode (BeatGenerator::binaural);
        auto fresh = makeGenerator (BeatGenerator::binaural, 200.0f, 10.0f);
        EXPECT_EQ (renderStereo (generator, 480).left, renderStereo (fresh, 480).left);
    }
}

TEST (BeatGenerator, PulseResumesWhereItStoppedAfterAnotherMode)
{
    // Half a beat cycle of pulse (2400 samples, in the hold), 1000 samples of binaural, then the pulse again.
    auto generator = makeGenerator (BeatGenerator::isochronic, quarterRateCarrier, 10.0f);
    renderStereo (generator, 2400);
    generator.setMode (BeatGenerator::binaural);
    renderStereo (generator, 1000);
    generator.setMode (BeatGenerator::isochronic);
    const auto out = renderStereo (generator, 2400);

    // Had the pulse run on, it would stand at 3400 / 4800 of its cycle: silent. It stands at 2400 / 4800 instead,
    // 480 samples before its fall.
    for (int j = 0; j < 476; j += 4)
        EXPECT_FLOAT_EQ (out.left[(size_t) j], 1.0f) << "sample " << j;
    for (int j = 724; j < 2396; j += 4)
        EXPECT_EQ (out.left[(size_t) j], 0.0f) << "sample " << j;
}

TEST (BeatGenerator, OutputIsAddedToTheBuffers)
{
    auto reference = makeGenerator (BeatGenerator::binaural, 440.0f, 4.0f);
    const auto alone = renderStereo (reference, 512);

    auto generator = makeGenerator (BeatGenerator::binaural, 440.0f, 4.0f);
    std::vector<float> left (512, 0.5f), right (512, -0.5f);
    generator.process (left.data(), right.data(), 512);
    for (size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_FLOAT_EQ (left[i], 0.5f + alone.left[i]);
        EXPECT_FLOAT_EQ (right[i], -0.5f + alone.right[i]);
    }
}

TEST (BeatGenerator, StaysFiniteAcrossRatesAndTheWholeParameterRange)
{
    for (const auto rate : { 22050.0, 192000.0 })
    {
        for (const auto mode : { 0, 1, 2 })
        {
            BeatGenerator generator;
            generator.prepare (rate);
            generator.setMode (mode);
            generator.setCarrier (12000.0f);
            generator.setBeat (100.0f);
            generator.setGain (1.0f);
            const auto out = renderStereo (generator, 20000);
            for (const auto* side : { &out.left, &out.right })
                EXPECT_TRUE (std::all_of (
                    side->begin(), side->end(), [] (float s) { return std::isfinite (s) && std::abs (s) <= 1.0f; }))
                    << "mode " << mode << " at " << rate;
        }
    }
}

namespace
{
// A straightforward beat generator, one sample at a time with the library's single-precision sine, written here on
// its own: a tone per ear (binaural), one gated tone (isochronic) or both tones in both ears (monaural).
struct ReferenceBeat
{
    double phaseL = 0.0, phaseR = 0.0, pulsePhase = 0.0;

    static double advance (double& phase, double step)
    {
        phase += step;
        if (phase > 1.0)
            phase -= 1.0;
        return phase;
    }

    static float sine (double phase) { return std::sin ((float) (6.283185307179586 * phase)); }

    static float envelope (float p)
    {
        if (p < 0.05f)
            return p / 0.05f;
        if (p < 0.6f)
            return 1.0f;
        if (p < 0.65000004f)
            return (0.65000004f - p) / 0.05f;
        return 0.0f;
    }

    void process (int mode, float carrier, float beat, bool swap, float gain, double rate, float& left, float& right)
    {
        const auto fL = (double) (swap ? carrier + beat : carrier);
        const auto fR = (double) (swap ? carrier : carrier + beat);

        if (mode == BeatGenerator::isochronic)
        {
            const auto tone = sine (advance (phaseL, (double) carrier / rate));
            const auto out = envelope ((float) advance (pulsePhase, (double) beat / rate)) * tone;
            left += gain * out;
            right += gain * out;
            return;
        }

        const auto sineL = sine (advance (phaseL, fL / rate));
        const auto sineR = sine (advance (phaseR, fR / rate));

        if (mode == BeatGenerator::binaural)
        {
            left += gain * sineL;
            right += gain * sineR;
        }
        else
        {
            const auto m = (sineL + sineR) * 0.5f;
            left += gain * m;
            right += gain * m;
        }
    }
};
} // namespace

TEST (BeatGenerator, FollowsTheStraightforwardBeatSampleForSample)
{
    // Every mode, both ear orders, switching modes between blocks of several lengths: within 1e-5 of the reference
    // on every sample over six seconds (the phases are kept across the mode changes on both sides).
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        BeatGenerator generator;
        generator.prepare (rate);
        generator.setCarrier (200.0f);
        generator.setBeat (7.5f);
        generator.setGain (0.8f);
        ReferenceBeat reference;

        constexpr int modes[] = { BeatGenerator::binaural, BeatGenerator::isochronic, BeatGenerator::monaural };
        constexpr int blockSizes[] = { 512, 1, 63, 64, 65, 3000 };
        const auto numSamples = (int) (6.0 * rate);
        double worst = 0.0;

        for (int start = 0, block = 0; start < numSamples; ++block)
        {
            const auto mode = modes[(block / 7) % 3];
            const auto swap = (block / 5) % 2 == 1;
            generator.setMode (mode);
            generator.setSwapEars (swap);

            const auto count = std::min (blockSizes[block % 6], numSamples - start);
            std::vector<float> left ((size_t) count), right ((size_t) count);
            generator.process (left.data(), right.data(), count);

            for (int i = 0; i < count; ++i)
            {
                auto expectedL = 0.0f, expectedR = 0.0f;
                reference.process (mode, 200.0f, 7.5f, swap, 0.8f, rate, expectedL, expectedR);
                worst = std::max (worst, (double) std::abs (left[(size_t) i] - expectedL));
                worst = std::max (worst, (double) std::abs (right[(size_t) i] - expectedR));
            }

            start += count;
        }

        EXPECT_LT (worst, 1.0e-5);
    }
}
