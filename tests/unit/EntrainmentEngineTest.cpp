/*
 * Tests EntrainmentEngine through its beats and nature members. Its output must be the same
 * whatever the block length, and process must add both generators onto the existing buffer
 * contents. Disabling must add nothing and leave both generators where they were. prepare must set
 * the rate on both while clearing only the nature filter slots, and process must not allocate.
 * configure gives each engine identical settings and a fixed seed, so outputs compare with exact
 * equality.
 */
#include "engine/EntrainmentEngine.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../common/TestSignals.h"

using namespace velora::testing;

namespace
{
constexpr double testRate = 48000.0;
// A fixed seed makes two engines draw the same random events, which is what lets every comparison
// below demand bit-identical samples.
constexpr juce::int64 testSeed = 77;

struct Settings
{
    int mode;
    int natureType;
};

// Prepares first, then sets the parameters, so two engines configured with the same Settings start
// from the same state.
void configure (EntrainmentEngine& engine, Settings settings)
{
    engine.prepare (testRate);
    engine.beats.setMode (settings.mode);
    engine.beats.setCarrier (180.0f);
    engine.beats.setBeat (6.0f);
    engine.beats.setGain (0.5f);
    engine.nature.setSeed (testSeed);
    engine.nature.setType (settings.natureType);
    engine.nature.setGain (0.4f);
}

} // namespace

TEST (EntrainmentEngine, OutputDoesNotDependOnTheBlockSize)
{
    // Events (crackles, thunder), several sines and the pulse, rendered in blocks of many lengths, including ones
    // that do not divide the engine's internal chunk and one longer than it.
    constexpr Settings settings[] { { 1, 11 }, { 0, 3 }, { 2, 16 } };
    constexpr int numSamples = 12000;

    for (const auto s : settings)
    {
        SCOPED_TRACE ("mode " + std::to_string (s.mode) + ", sound " + std::to_string (s.natureType));
        EntrainmentEngine whole;
        configure (whole, s);
        // The third argument is the block length: one call of all 12000 samples serves as the
        // reference.
        const auto reference = renderStereo (whole, numSamples, numSamples);

        // EXPECT_EQ on whole vectors requires identical samples, so any state that depends on
        // where a block boundary falls would show up as a mismatch.
        for (const auto blockSize : { 1, 7, 256, 257, 4096 })
        {
            SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
            EntrainmentEngine engine;
            configure (engine, s);
            const auto out = renderStereo (engine, numSamples, blockSize);
            EXPECT_EQ (out.left, reference.left);
            EXPECT_EQ (out.right, reference.right);
        }
    }
}

TEST (EntrainmentEngine, AddsTheBeatAndTheNatureSoundToTheBuffers)
{
    EntrainmentEngine engine;
    configure (engine, { 0, 7 });

    // The same beat and sound, rendered alone.
    BeatGenerator beats;
    beats.prepare (testRate);
    beats.setMode (0);
    beats.setCarrier (180.0f);
    beats.setBeat (6.0f);
    beats.setGain (0.5f);
    const auto beat = renderStereo (beats, 3000, 3000);

    NatureGenerator nature;
    nature.setSeed (testSeed);
    nature.prepare (testRate);
    nature.setType (7);
    nature.setGain (0.4f);
    const auto sound = renderStereo (nature, 3000, 3000);

    // Prefilled with 0.25 and -0.25 so the check shows that process adds to the buffers instead of
    // overwriting them.
    std::vector<float> left (3000, 0.25f), right (3000, -0.25f);
    engine.process (left.data(), right.data(), 3000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Exact float equality: beat and sound are summed first, then added to the prefilled
        // value, and a different order of additions could differ in the last bit.
        ASSERT_EQ (left[i], 0.25f + (beat.left[i] + sound.left[i])) << i;
        ASSERT_EQ (right[i], -0.25f + (beat.right[i] + sound.right[i])) << i;
    }
}

TEST (EntrainmentEngine, DisabledAddsNothingAndResumesWhereItStopped)
{
    EntrainmentEngine paused;
    configure (paused, { 1, 11 });
    EntrainmentEngine continuous;
    configure (continuous, { 1, 11 });

    // Both engines render the same first 1000 samples, so they are in the same state before one of
    // them is paused.
    const auto firstPart = renderStereo (paused, 1000, 256);
    EXPECT_EQ (firstPart.left, renderStereo (continuous, 1000, 256).left);

    paused.setEnabled (false);
    EXPECT_FALSE (paused.isEnabled());
    std::vector<float> left (5000, 0.5f), right (5000, 0.5f);
    // Five thousand samples while disabled: the buffers must stay exactly 0.5.
    paused.process (left.data(), right.data(), 5000);
    EXPECT_EQ (left, std::vector<float> (5000, 0.5f));
    EXPECT_EQ (right, std::vector<float> (5000, 0.5f));

    // Neither generator moved while off: the pulse, the fire's filters, events and random draws pick up exactly.
    paused.setEnabled (true);
    // The continuous engine never rendered those 5000 samples, so equality means the disabled
    // engine advanced nothing at all.
    const auto resumed = renderStereo (paused, 4000, 512);
    const auto uninterrupted = renderStereo (continuous, 4000, 512);
    EXPECT_EQ (resumed.left, uninterrupted.left);
    EXPECT_EQ (resumed.right, uninterrupted.right);
}

TEST (EntrainmentEngine, PrepareSetsTheRateAndClearsOnlyTheNatureFilters)
{
    EntrainmentEngine engine;
    configure (engine, { 1, 25 });
    renderStereo (engine, 4800, 512);
    const auto before = engine.nature.getSlots();
    // Precondition: after 4800 samples (0.1 s at 48 kHz) the lowpass holds a nonzero value,
    // otherwise the clearing check below would pass without prepare doing anything.
    ASSERT_NE (before.lowpassL[0], 0.0f);

    engine.prepare (96000.0);

    EXPECT_EQ (engine.beats.getSampleRate(), 96000.0);
    EXPECT_EQ (engine.nature.getSampleRate(), 96000.0);
    const auto& after = engine.nature.getSlots();
    EXPECT_EQ (after.lowpassL, (std::array<float, 3> {}));
    EXPECT_EQ (after.lowpassR, (std::array<float, 2> {}));
    EXPECT_EQ (after.highpassL, (std::array<float, 2> {}));
    EXPECT_EQ (after.highpassR, (std::array<float, 2> {}));
    // LFO phase, event countdown and envelope must survive prepare unchanged, as must the type,
    // gain and carrier settings below.
    EXPECT_EQ (after.lfoPhase, before.lfoPhase);
    EXPECT_EQ (after.eventCountdown, before.eventCountdown);
    EXPECT_EQ (after.eventEnvelope, before.eventEnvelope);
    EXPECT_EQ (engine.nature.getType(), 25);
    EXPECT_EQ (engine.nature.getGain(), 0.4f);
    EXPECT_EQ (engine.beats.getCarrier(), 180.0f);
}

TEST (EntrainmentEngine, ProcessNeverAllocates)
{
    EntrainmentEngine engine;
    engine.prepare (testRate);
    engine.nature.setGain (0.4f);
    std::vector<float> left (4096), right (4096);

    // Counting starts here, so the vectors and prepare above are excluded; the loops make 5 modes
    // x 27 types x 3 lengths = 405 process calls.
    AllocationCounter allocations;
    for (int mode = -1; mode <= 3; ++mode)
    {
        engine.beats.setMode (mode);
        for (int type = 0; type <= 26; ++type)
        {
            engine.nature.setType (type);
            for (const auto blockSize : { 1, 300, 4096 })
                engine.process (left.data(), right.data(), blockSize);
        }
    }
    EXPECT_EQ (allocations.getCount(), 0u);
}
