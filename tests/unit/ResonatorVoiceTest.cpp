#include "engine/ResonatorVoice.h"
#include "InstrumentTablesForTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace expected = instrumentTablesForTests;

namespace
{
constexpr float floorLevel = 0.0001f; // partials below this are inaudible

const expected::Instrument& instrumentRow (InstrumentType type)
{
    return expected::instruments[(size_t) type];
}

std::vector<float> levelsOf (const ResonatorVoice& voice)
{
    const auto& model = voice.getModel();
    std::vector<float> levels;

    for (int i = 0; i < model.numPartials; ++i)
        levels.push_back (model.partials[(size_t) i].level);

    return levels;
}

void render (ResonatorVoice& voice, long numSamples)
{
    for (long i = 0; i < numSamples; ++i)
        voice.process();
}

// The 1-based sample in which a voice struck at velocity 1 with no sustain goes idle, worked out from the decay rules
// alone: every sample each partial still at or above the floor is audible and is multiplied by
// exp (-decay / (decayScale * rate)), all in single precision; the voice ends in the first sample with none audible.
long idleSampleByTheDecayRules (const expected::Instrument& instrument, double sampleRate)
{
    volatile float rate = (float) sampleRate; // keeps the exponentials at run time, as the voice computes them
    long longestAudible = 0;

    for (int i = 0; i < instrument.numPartials; ++i)
    {
        const auto& row = instrument.partials[(size_t) i];
        const float factor = std::exp (-row.decay / (instrument.tone.decayScale * rate));
        float level = row.amplitude * 1.0f;
        long audibleSamples = 0;

        for (; level >= floorLevel; ++audibleSamples)
            level *= factor;

        longestAudible = std::max (longestAudible, audibleSamples);
    }

    return longestAudible + 1;
}

struct EndCase
{
    InstrumentType type;
    double sampleRate;
};

class ResonatorVoiceEnd : public ::testing::TestWithParam<EndCase>
{};

std::string endCaseName (const ::testing::TestParamInfo<EndCase>& param)
{
    return std::string (param.param.type == InstrumentType::TibetanBowl ? "TibetanBowl" : "TempleBell") + "At"
           + std::to_string ((int) param.param.sampleRate);
}
} // namespace

TEST_P (ResonatorVoiceEnd, GoesIdleInTheSampleTheDecayRulesGive)
{
    const auto [type, sampleRate] = GetParam();
    const auto& instrument = instrumentRow (type);
    const long expectedIdleSample = idleSampleByTheDecayRules (instrument, sampleRate);

    // Cross-check of the count: the slowest partial (amplitude 1, the smallest decay) would last
    // ln (1 / floor) * decayScale / decay seconds with exact arithmetic; rounding the factor, so near 1, to single
    // precision stretches that by up to a few percent.
    const double slowestSeconds =
        std::log (1.0 / floorLevel) * instrument.tone.decayScale / instrument.partials[0].decay;
    EXPECT_NEAR ((double) expectedIdleSample / sampleRate, slowestSeconds, slowestSeconds * 0.03);

    ResonatorVoice voice;
    voice.setSampleRate (sampleRate);
    voice.strike (type, 432.0f, 1.0f);

    render (voice, expectedIdleSample - 1);
    ASSERT_TRUE (voice.isActive());

    voice.process();
    EXPECT_FALSE (voice.isActive());
}

INSTANTIATE_TEST_SUITE_P (StruckAtFullVelocity,
                          ResonatorVoiceEnd,
                          ::testing::Values (EndCase { InstrumentType::TibetanBowl, 44100.0 },
                                             EndCase { InstrumentType::TibetanBowl, 48000.0 },
                                             EndCase { InstrumentType::TempleBell, 44100.0 },
                                             EndCase { InstrumentType::TempleBell, 48000.0 }),
                          endCaseName);
TEST (ResonatorVoice, SlowestPartialsNeverDecayInSinglePrecision)
{
    // Where decay / (decayScale * rate) is below 2^-25 the single-precision factor rounds to exactly 1.
    struct Case
    {
        InstrumentType type;
        double sampleRate;
        int firstFrozen, lastFrozen; // 0-based partial indices that keep their strike level
    };

    constexpr Case cases[] = {
        { InstrumentType::DronePad, 44100.0, 0, 3 },   { InstrumentType::DronePad, 48000.0, 0, 4 },
        { InstrumentType::DronePad, 88200.0, 0, 7 },   { InstrumentType::DronePad, 96000.0, 0, 7 },
        { InstrumentType::Didgeridoo, 96000.0, 1, 1 },
    };

    for (const auto& c : cases)
    {
        const auto& instrument = instrumentRow (c.type);
        SCOPED_TRACE (std::string (instrument.name) + " at " + std::to_string ((int) c.sampleRate));

        ResonatorVoice voice;
        voice.setSampleRate (c.sampleRate);
        voice.strike (c.type, 432.0f, 1.0f);
        render (voice, (long) c.sampleRate * 2);

        const auto levels = levelsOf (voice);
        ASSERT_EQ ((int) levels.size(), instrument.numPartials);
        EXPECT_TRUE (voice.isActive());

        for (int i = 0; i < instrument.numPartials; ++i)
        {
            SCOPED_TRACE ("partial " + std::to_string (i + 1));
            const float strikeLevel = instrument.partials[(size_t) i].amplitude;

            if (i >= c.firstFrozen && i <= c.lastFrozen)
                EXPECT_EQ (levels[(size_t) i], strikeLevel);
            else
                EXPECT_LT (levels[(size_t) i], strikeLevel);
        }
    }
}

TEST (ResonatorVoice, SustainTimeHoldsTheStrikeLevelsThenDecays)
{
    constexpr double sampleRate = 48000.0;
    constexpr float velocity = 0.8f;
    const auto& bowl = instrumentRow (InstrumentType::TibetanBowl);

    ResonatorVoice voice;
    voice.setSampleRate (sampleRate);
    voice.setSustainTime (0.5f);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);

    render (voice, 23990); // just short of 0.5 s

    auto levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_EQ (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;

    render (voice, 20); // just past 0.5 s

    levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_LT (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;

    // With no sustain time the partials decay from the very first sample.
    voice.setSustainTime (0.0f);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    voice.process();

    levels = levelsOf (voice);
    for (int i = 0; i < bowl.numPartials; ++i)
        EXPECT_LT (levels[(size_t) i], bowl.partials[(size_t) i].amplitude * velocity) << "partial " << i + 1;
}

TEST (ResonatorVoice, InfiniteSustainFreezesTheLevelsAndReleasesThem)
{
    ResonatorVoice voice;
    voice.setSampleRate (44100.0);
    voice.strike (InstrumentType::TempleBell, 300.0f, 1.0f);
    render (voice, 4410);

    voice.setInfiniteSustain (true);
    const auto frozen = levelsOf (voice);
    render (voice, 44100 * 3);

    EXPECT_EQ (levelsOf (voice), frozen);
    EXPECT_TRUE (voice.isActive());

    voice.setInfiniteSustain (false);
    voice.process();

    const auto released = levelsOf (voice);
    for (size_t i = 0; i < frozen.size(); ++i)
        EXPECT_LT (released[i], frozen[i]) << "partial " << i + 1;
}

TEST (ResonatorVoice, StrikeBelowTheFloorEndsAtOnceUnlessSustainedForever)
{
    constexpr float velocity = 0.00005f; // every amplitude times this is below the floor
    const auto& bowl = instrumentRow (InstrumentType::TibetanBowl);

    ResonatorVoice voice;
    voice.setSampleRate (48000.0);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    voice.process();
    EXPECT_FALSE (voice.isActive());
    EXPECT_EQ (voice.process(), 0.0f);

    // Held forever, only the sub-octave sounds: 0.3 x velocity x subLevel at most, once the noise burst is over.
    voice.setInfiniteSustain (true);
    voice.strike (InstrumentType::TibetanBowl, 432.0f, velocity);
    render (voice, 4800);

    float peak = 0.0f;
    for (int i = 0; i < 48000; ++i)
        peak = std::max (peak, std::abs (voice.process()));

    EXPECT_TRUE (voice.isActive());
    EXPECT_GT (peak, 0.0f);
    EXPECT_LE (peak, 0.3f * velocity * bowl.tone.subLevel * 1.0001f);
}

TEST (ResonatorVoice, PhasesStayWithinOneCycleAboveTheSampleRateAndBelowZeroHz)
{
    struct Case
    {
        const char* name;
        InstrumentType type;
        float rootHz;
        double sampleRate;
    };

    // A 12 kHz gong puts its top partials far above 22.05 kHz; a didgeridoo at 0 Hz has partials below 0 Hz (negative
    // detunes, and the pitch wobble swings the root either way).
    constexpr Case cases[] = {
        { "gong at 12 kHz", InstrumentType::Gong, 12000.0f, 22050.0 },
        { "didgeridoo at 0 Hz", InstrumentType::Didgeridoo, 0.0f, 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResonatorVoice voice;
        voice.setSampleRate (c.sampleRate);
        voice.setInfiniteSustain (true);
        voice.strike (c.type, c.rootHz, 1.0f);

        for (int block = 0; block < 20; ++block)
        {
            render (voice, 4410);

            const auto& model = voice.getModel();
            for (int i = 0; i < model.numPartials; ++i)
            {
                const double phase = model.partials[(size_t) i].phase;
                ASSERT_GE (phase, 0.0) << "partial " << i + 1;
                ASSERT_LT (phase, 1.0) << "partial " << i + 1;
            }
        }
    }
}
