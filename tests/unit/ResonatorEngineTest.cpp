/*
 * Checks ResonatorEngine's behaviour through its public calls: which of its four voices each
 * strike takes, that instrument and root changes reach a voice only at its next strike, how output
 * is added to both channels, enabling, stopAll, allocation after prepare and long-run output
 * bounds. Each test prepares a fresh engine, then sets the instrument, root or sustain before
 * striking, because a strike takes those settings as they stand. Audio comes from renderStereo,
 * and voice state is read back through getVoice.
 */
#include "engine/ResonatorEngine.h"
#include "AllocationCounter.h"
#include "InstrumentTablesForTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "../common/TestSignals.h"

using namespace velora::testing;

namespace expected = instrumentTablesForTests;

namespace
{
// Returns every voice's isActive flag in index order, so a test can compare the whole pattern with
// one expectation.
std::vector<bool> activeVoices (const ResonatorEngine& engine)
{
    std::vector<bool> active;

    for (int v = 0; v < ResonatorEngine::numVoices; ++v)
        active.push_back (engine.getVoice (v).isActive());

    return active;
}
} // namespace

// All four gong voices are still sounding when the fifth strike comes, so it lands on voice 0.
// Voices 1 to 3 keep strikes 2 to 4; for example, voice 2 still holds 300 Hz at velocity 0.7.
TEST (ResonatorEngine, FifthStrikeRestartsVoiceZero)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);
    engine.setInstrument (InstrumentType::Gong);

    // Each strike gets its own pitch and velocity, so every voice shows which strike it plays.
    constexpr float pitches[] = { 100.0f, 200.0f, 300.0f, 400.0f, 500.0f };
    constexpr float velocities[] = { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f };

    for (int s = 0; s < 5; ++s)
    {
        engine.setRootFrequency (pitches[s]);
        engine.strike (velocities[s]);
        renderStereo (engine, 64, 64);
    }

    EXPECT_EQ (activeVoices (engine), std::vector<bool> (4, true));
    EXPECT_EQ (engine.getVoice (0).getFrequency(), 500.0f);
    EXPECT_EQ (engine.getVoice (0).getVelocity(), 0.5f);

    for (int v = 1; v < 4; ++v)
    {
        EXPECT_EQ (engine.getVoice (v).getFrequency(), pitches[v]) << "voice " << v;
        EXPECT_EQ (engine.getVoice (v).getVelocity(), velocities[v]) << "voice " << v;
    }
}

TEST (ResonatorEngine, StrikeTakesTheFirstIdleVoice)
{
    ResonatorEngine engine;
    engine.prepare (44100.0);
    engine.setInstrument (InstrumentType::CrystalBowl);

    engine.setRootFrequency (100.0f);
    engine.strike (1.0f); // voice 0, long
    engine.setRootFrequency (200.0f);
    engine.strike (0.00001f); // voice 1: below the audibility floor, idle after one sample
    engine.setRootFrequency (300.0f);
    engine.strike (1.0f); // voice 2
    // One rendered sample is enough for voice 1 to go idle, which leaves a gap at index 1 while
    // voice 3 was never used.
    renderStereo (engine, 1, 1);

    EXPECT_EQ (activeVoices (engine), (std::vector<bool> { true, false, true, false }));

    engine.setRootFrequency (400.0f);
    // The fourth strike fills the gap at index 1 rather than taking voice 3, so the engine picks
    // the lowest idle index.
    engine.strike (1.0f);
    EXPECT_EQ (activeVoices (engine), (std::vector<bool> { true, true, true, false }));
    EXPECT_EQ (engine.getVoice (1).getFrequency(), 400.0f);
    EXPECT_EQ (engine.getVoice (0).getFrequency(), 100.0f);
    EXPECT_EQ (engine.getVoice (2).getFrequency(), 300.0f);
}

TEST (ResonatorEngine, InstrumentChangeRebuildsOnlyIdleVoices)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);

    // Before any strike or change no voice holds a model; the first strike builds the default instrument's.
    EXPECT_FALSE (engine.getVoice (0).hasModel());
    engine.setInstrument (InstrumentType::TibetanBowl);
    EXPECT_FALSE (engine.getVoice (0).hasModel());

    engine.strike (1.0f);
    EXPECT_EQ (engine.getVoice (0).getModelInstrument(), InstrumentType::TibetanBowl);
    EXPECT_EQ (engine.getVoice (0).getModel().numPartials, 10);

    // Voice 0 is still sounding here, so it keeps the bowl's 10 partials, while idle voices 1 to 3
    // show the gong's 14 after the render.
    engine.setInstrument (InstrumentType::Gong);
    renderStereo (engine, 256, 256);

    EXPECT_EQ (engine.getVoice (0).getModelInstrument(), InstrumentType::TibetanBowl);
    EXPECT_EQ (engine.getVoice (0).getModel().numPartials, 10);

    for (int v = 1; v < 4; ++v)
    {
        EXPECT_TRUE (engine.getVoice (v).hasModel()) << "voice " << v;
        EXPECT_EQ (engine.getVoice (v).getModelInstrument(), InstrumentType::Gong) << "voice " << v;
        EXPECT_EQ (engine.getVoice (v).getModel().numPartials, 14) << "voice " << v;
    }

    // The sounding voice takes the new instrument at its next strike.
    engine.stopAll();
    engine.strike (1.0f);
    EXPECT_EQ (engine.getVoice (0).getModelInstrument(), InstrumentType::Gong);
    EXPECT_EQ (engine.getVoice (0).getModel().numPartials, 14);

    // An instrument outside the list is silent: a strike of it ends in its first sample.
    engine.stopAll();
    engine.setInstrument (static_cast<InstrumentType> (7));
    engine.strike (1.0f);
    EXPECT_EQ (engine.getVoice (0).getModel().numPartials, 0);
    renderStereo (engine, 1, 1);
    EXPECT_FALSE (engine.getVoice (0).isActive());
}

TEST (ResonatorEngine, RootChangeRetunesOnlyLaterStrikes)
{
    // The tuning fork is all but a pure sine at the root: one rising zero crossing per cycle.
    constexpr int sampleRate = 48000;
    ResonatorEngine engine;
    engine.prepare (sampleRate);
    engine.setInstrument (InstrumentType::TuningFork);
    engine.setRootFrequency (432.0f);
    engine.strike (1.0f);

    engine.setRootFrequency (1000.0f);
    // Zero crossings in one second of samples count the cycles. The root was raised to 1000 Hz
    // before rendering, yet the sounding voice still gives about 432.
    EXPECT_NEAR (risingZeroCrossings (renderStereo (engine, sampleRate, sampleRate).left), 432, 1);
    EXPECT_EQ (engine.getVoice (0).getFrequency(), 432.0f);

    engine.stopAll();
    engine.strike (1.0f);
    // stopAll frees voice 0, so this strike reads the 1000 Hz root.
    EXPECT_NEAR (risingZeroCrossings (renderStereo (engine, sampleRate, sampleRate).left), 1000, 1);
}

TEST (ResonatorEngine, AddsTheSameMonoSignalToBothChannels)
{
    ResonatorEngine engine;
    engine.prepare (44100.0);
    engine.setInstrument (InstrumentType::Gong);
    engine.strike (1.0f);
    engine.strike (0.5f);

    // The fourth argument prefills both buffers with 0.25, so the peak is measured as the distance
    // from 0.25, not from zero.
    const auto block = renderStereo (engine, 4096, 4096, 0.25f);
    EXPECT_EQ (block.left, block.right);

    const auto peak = std::accumulate (block.left.begin(), block.left.end(), 0.0f, [] (float p, float s) {
        return std::max (p, std::abs (s - 0.25f));
    });
    EXPECT_GT (peak, 0.01f); // the voices were added on top of what the buffers held

    // Gain scales the output: silent at gain 0, so only the prefill remains.
    engine.setGain (0.0f);
    const auto muted = renderStereo (engine, 512, 512, 0.25f);
    EXPECT_EQ (muted.left, std::vector<float> (512, 0.25f));
}

TEST (ResonatorEngine, DisabledEngineAddsNothingAndHoldsItsVoices)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);
    // While disabled, process must leave the buffers untouched and must not advance any voice.
    engine.setEnabled (false);
    EXPECT_FALSE (engine.isEnabled());

    engine.strike (0.00001f); // would go idle in its first rendered sample
    const auto block = renderStereo (engine, 1024, 1024);

    EXPECT_EQ (block.left, std::vector<float> (1024, 0.0f));
    // The near-silent voice would have ended in its first sample, so it is still active only
    // because no sample was processed.
    EXPECT_TRUE (engine.getVoice (0).isActive());

    engine.setEnabled (true);
    renderStereo (engine, 1, 1);
    EXPECT_FALSE (engine.getVoice (0).isActive());
}

TEST (ResonatorEngine, StopAllSilencesEveryVoiceAtOnce)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);
    // Infinite sustain keeps all four voices sounding, so stopAll has something to cut.
    engine.setInfiniteSustain (true);

    for (int s = 0; s < 4; ++s)
        engine.strike (1.0f);

    renderStereo (engine, 480, 480);
    // No render follows, so the idle flags and zero levels checked below come from stopAll alone.
    engine.stopAll();

    EXPECT_EQ (activeVoices (engine), std::vector<bool> (4, false));

    for (int v = 0; v < 4; ++v)
    {
        const auto& model = engine.getVoice (v).getModel();
        for (int i = 0; i < model.numPartials; ++i)
            EXPECT_EQ (model.partials[(size_t) i].level, 0.0f) << "voice " << v << " partial " << i + 1;
    }

    EXPECT_EQ (renderStereo (engine, 256, 256).left, std::vector<float> (256, 0.0f));
}

TEST (ResonatorEngine, NeverAllocatesAfterPrepare)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);
    std::vector<float> left (512), right (512);

    // The counter only sees allocations made after it is constructed, so those made by the first
    // prepare are not counted.
    AllocationCounter allocations;

    // Covers every listed type plus 7. Sustain alternates between 0 s and 2 s, one type holds
    // forever, and each type is struck twice, so voices are reused while still sounding.
    for (int type = 0; type < 8; ++type)
    {
        engine.setInstrument (static_cast<InstrumentType> (type));
        engine.setSustainTime (type % 2 == 0 ? 0.0f : 2.0f);
        engine.setInfiniteSustain (type == 5);
        engine.strike (1.0f);
        engine.strike (0.7f);
        engine.process (left.data(), right.data(), 512);
    }

    engine.stopAll();
    engine.process (left.data(), right.data(), 512);
    // Preparing again at a new rate, with voices possibly still held, must also reuse existing
    // storage.
    engine.prepare (96000.0); // a sounding engine may be prepared again as well
    engine.process (left.data(), right.data(), 512);

    EXPECT_EQ (allocations.getCount(), 0u);
}

TEST (ResonatorEngine, LongRenderStaysFiniteAndBoundedAtTheHighestRoot)
{
    // A voice's peak is at most its partials' amplitudes with the amplitude wobble at its top, plus the noise burst
    // and the sub-octave: the loudest instrument, four times, times the output scale of 0.3.
    float loudestVoice = 0.0f;

    for (const auto& instrument : expected::instruments)
    {
        float sum = 0.0f;
        for (int i = 0; i < instrument.numPartials; ++i)
            sum += instrument.partials[(size_t) i].amplitude;

        // A voice's worst case is its summed partial amplitudes raised by the amplitude wobble,
        // plus the noise level and 0.3 times the sub level.
        loudestVoice = std::max (loudestVoice,
                                 sum * (1.0f + instrument.tone.amDepth) + instrument.tone.noiseLevel
                                     + 0.3f * instrument.tone.subLevel);
    }

    // There are four voices at an output scale of 0.3, and a 0.1% margin absorbs float rounding.
    const float bound = 4.0f * loudestVoice * 0.3f * 1.001f;

    struct Case
    {
        double sampleRate, seconds;
    };

    // Only whole 4096-sample blocks are rendered. At 22050 Hz, 20 s is 441000 samples, or 107
    // blocks; at 192000 Hz, 3 s is 576000 samples, or 140 blocks.
    for (const auto [sampleRate, seconds] : { Case { 22050.0, 20.0 }, Case { 192000.0, 3.0 } })
    {
        SCOPED_TRACE (sampleRate);
        ResonatorEngine engine;
        engine.prepare (sampleRate);
        // A 12 kHz root puts the upper partials of these instruments well above half of either
        // sample rate.
        engine.setRootFrequency (12000.0f);
        engine.setInfiniteSustain (true);

        for (const auto type : { InstrumentType::Gong, InstrumentType::TibetanBowl, InstrumentType::Didgeridoo })
        {
            engine.setInstrument (type);
            engine.strike (1.0f);
        }

        // The gong is struck a second time so that all four voices are busy with held,
        // wide-ranging partials.
        engine.setInstrument (InstrumentType::Gong);
        engine.strike (1.0f);

        float peak = 0.0f;

        for (int block = 0; block < (int) (seconds * sampleRate) / 4096; ++block)
        {
            const auto out = renderStereo (engine, 4096, 4096);

            for (const float s : out.left)
            {
                ASSERT_TRUE (std::isfinite (s));
                // Subnormal samples are rejected as well as non-finite ones, so levels decaying
                // toward zero are also checked for underflow.
                ASSERT_NE (std::fpclassify (s), FP_SUBNORMAL);
                peak = std::max (peak, std::abs (s));
            }
        }

        EXPECT_LE (peak, bound);
        // The lower limit makes sure the bound was not met simply because the engine produced
        // silence.
        EXPECT_GT (peak, 0.1f);
        EXPECT_EQ (activeVoices (engine), std::vector<bool> (4, true));
    }
}
