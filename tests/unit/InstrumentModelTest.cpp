/*
 * Checks that ResonatorVoice::createModel builds, for each instrument type, a model whose tone
 * values and partial rows equal the hand-typed tables exactly, and that type numbers naming no
 * instrument give a model with no partials and default tone values. The first test walks the
 * tables in order and compares field by field. It also counts the partial rows it compared, which
 * proves the walk covered every row the tables declare.
 */
#include "InstrumentTablesForTests.h"
#include "engine/ResonatorVoice.h"

#include <gtest/gtest.h>

namespace expected = instrumentTablesForTests;

TEST (InstrumentModel, EveryInstrumentPlaysItsVoicing)
{
    int partialRowsSeen = 0;

    for (const auto& instrument : expected::instruments)
    {
        SCOPED_TRACE (instrument.name);
        const auto model = ResonatorVoice::createModel (instrument.type);

        EXPECT_EQ (model.attackMs, instrument.tone.attackMs);
        EXPECT_EQ (model.decayScale, instrument.tone.decayScale);
        EXPECT_EQ (model.amDepth, instrument.tone.amDepth);
        EXPECT_EQ (model.amRate, instrument.tone.amRate);
        EXPECT_EQ (model.vibratoDepth, instrument.tone.vibratoDepth);
        EXPECT_EQ (model.vibratoRate, instrument.tone.vibratoRate);
        EXPECT_EQ (model.transientMs, instrument.tone.transientMs);
        EXPECT_EQ (model.noiseLevel, instrument.tone.noiseLevel);
        EXPECT_EQ (model.subLevel, instrument.tone.subLevel);

        // ASSERT stops the whole test on a count mismatch, so the partial loop below never runs
        // with counts that disagree.
        ASSERT_EQ (model.numPartials, instrument.numPartials);

        for (int i = 0; i < instrument.numPartials; ++i)
        {
            SCOPED_TRACE ("partial " + std::to_string (i + 1));
            const auto& row = instrument.partials[(size_t) i];
            const auto& partial = model.partials[(size_t) i];
            EXPECT_EQ (partial.ratio, row.ratio);
            EXPECT_EQ (partial.amplitude, row.amplitude);
            EXPECT_EQ (partial.decay, row.decay);
            EXPECT_EQ (partial.detuneHz, row.detuneHz);
            // A fresh model must carry no running state: every partial starts at phase 0 and level
            // 0.
            EXPECT_EQ (partial.phase, 0.0);
            EXPECT_EQ (partial.level, 0.0f);
            ++partialRowsSeen;
        }
    }

    // Ties the loop to the table's own total: the counts 10+7+14+9+3+10+11 must add up to 64.
    EXPECT_EQ (partialRowsSeen, expected::totalPartialRows);
}

TEST (InstrumentModel, UnknownInstrumentIsSilentWithDefaultTone)
{
    // Out-of-table numbers are cast straight to InstrumentType, including a negative one and a
    // large one. Each must fall back to the same defaults listed below.
    for (const int number : { 7, 8, -1, 1000 })
    {
        SCOPED_TRACE (number);
        const auto model = ResonatorVoice::createModel (static_cast<InstrumentType> (number));

        EXPECT_EQ (model.numPartials, 0);
        EXPECT_EQ (model.attackMs, 5.0f);
        EXPECT_EQ (model.decayScale, 4.0f);
        EXPECT_EQ (model.amDepth, 0.0f);
        EXPECT_EQ (model.amRate, 0.3f);
        EXPECT_EQ (model.vibratoDepth, 0.0f);
        EXPECT_EQ (model.vibratoRate, 4.5f);
        EXPECT_EQ (model.transientMs, 0.0f);
        EXPECT_EQ (model.noiseLevel, 0.0f);
        EXPECT_EQ (model.subLevel, 0.0f);
    }
}
