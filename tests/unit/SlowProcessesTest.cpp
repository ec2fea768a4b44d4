#include <gtest/gtest.h>

#include <cmath>

#include <juce_core/juce_core.h>

#include "engine/BreathPattern.h"
#include "engine/FrequencySweep.h"
#include "engine/SessionTimer.h"

namespace
{
constexpr double tenMs = 0.01;

// Advances the breath in 10 ms blocks up to (and including) the block that ends at the given time.
float breathGainAt (BreathPattern& breath, int pattern, float depth, double seconds)
{
    auto gain = 1.0f;
    for (auto blocks = (int) std::lround (seconds / tenMs); blocks > 0; --blocks)
        gain = breath.advance (pattern, depth, tenMs);
    return gain;
}

double raisedCosine (double x)
{
    return 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * x);
}
} // namespace

TEST (BreathPattern, GainFollowsEachPatternsCycle)
{
    struct Point
    {
        int pattern;
        float depth;
        double seconds; // from the start of the cycle
        float gain;
    };
    // Worked by hand: gain = raised cosine of the lung fill, scaled into 1 - depth .. 1.
    constexpr Point points[] {
        { 1, 0.7f, 2.0, 0.65f },  { 1, 0.7f, 4.0, 1.0f },  { 1, 0.7f, 6.0, 0.65f }, { 1, 0.7f, 8.0, 0.3f },
        { 1, 0.0f, 2.0, 1.0f },   { 1, 1.0f, 2.0, 0.5f },  { 2, 0.7f, 4.0, 1.0f },  { 2, 0.7f, 11.0, 1.0f },
        { 2, 0.7f, 15.0, 0.65f }, { 2, 0.7f, 19.0, 0.3f }, { 3, 0.5f, 1.0, 0.75f }, { 3, 0.5f, 3.0, 0.75f },
        { 4, 0.4f, 6.0, 1.0f },   { 4, 0.4f, 12.5, 0.6f }, { 4, 0.4f, 15.9, 0.6f },
    };

    for (const auto& point : points)
    {
        SCOPED_TRACE (testing::Message() << "pattern " << point.pattern << " depth " << point.depth << " at "
                                         << point.seconds << " s");
        BreathPattern breath;
        EXPECT_NEAR (breathGainAt (breath, point.pattern, point.depth, point.seconds), point.gain, 2.0e-4f);
    }
}

TEST (BreathPattern, OffKeepsThePositionAndGivesUnity)
{
    BreathPattern breath;
    breathGainAt (breath, 1, 0.7f, 2.0);
    const auto position = breath.getTime();

    EXPECT_FLOAT_EQ (breath.advance (0, 0.7f, 1.0), 1.0f);
    EXPECT_DOUBLE_EQ (breath.getTime(), position);

    // Depth outside 0..1 is clamped: depth 5 swings as depth 1.
    EXPECT_NEAR (breath.advance (1, 5.0f, tenMs), raisedCosine (0.5 + 0.0025), 1.0e-4);
}

TEST (BreathPattern, CustomPlaysTheLastFixedPattern)
{
    BreathPattern fresh;
    EXPECT_EQ (fresh.getPhases(), (std::array<float, 4> { 4, 0, 4, 0 }));
    EXPECT_NEAR (breathGainAt (fresh, 5, 0.7f, 2.0), 0.65f, 2.0e-4f);

    BreathPattern afterDeep;
    afterDeep.advance (2, 0.7f, tenMs);
    EXPECT_EQ (afterDeep.getPhases(), (std::array<float, 4> { 4, 7, 8, 0 }));
    afterDeep.advance (5, 0.7f, tenMs);
    EXPECT_EQ (afterDeep.getPhases(), (std::array<float, 4> { 4, 7, 8, 0 }));
}

TEST (BreathPattern, ShorterPatternWalksBackOneCyclePerBlock)
{
    BreathPattern breath;
    breathGainAt (breath, 2, 0.7f, 18.0); // 18 s into "Deep"

    // "Energizing" cycles in 4 s: one block of 1 s moves the position to 18 + 1 - 4 = 15 s, still past the cycle,
    // so the lungs count as empty.
    EXPECT_NEAR (breath.advance (3, 0.7f, 1.0), 0.3f, 1.0e-5f);
    EXPECT_NEAR (breath.getTime(), 15.0, 1.0e-6);
}

TEST (SessionTimer, RunsFadesEndsAndRestarts)
{
    SessionTimer session;
    EXPECT_FLOAT_EQ (session.advance (1.0), 1.0f);
    EXPECT_EQ (session.getSecondsRemaining(), -1);

    session.start (30.0f);
    EXPECT_EQ (session.getSecondsRemaining(), 30);

    struct Point
    {
        double seconds;
        float gain;
    };
    // A 30 s session: full until 30 s, halfway down the 30 s raised-cosine fade at 45 s, muted from 60 s.
    constexpr Point points[] {
        { 10.0, 1.0f }, { 30.0, 1.0f }, { 37.5, 0.853553f }, { 45.0, 0.5f }, { 59.0, 0.002739f }
    };
    double elapsed = 0.0;
    for (const auto& point : points)
    {
        SCOPED_TRACE (point.seconds);
        auto gain = 1.0f;
        for (; elapsed < point.seconds - 1.0e-9; elapsed += 0.5)
            gain = session.advance (0.5);
        EXPECT_NEAR (gain, point.gain, 1.0e-5f);
    }
    EXPECT_TRUE (session.isRunning());
    EXPECT_EQ (session.getSecondsRemaining(), 0);

    session.advance (1.0); // reaches 60 s
    EXPECT_TRUE (session.isFinished());
    EXPECT_FALSE (session.isRunning());
    EXPECT_FLOAT_EQ (session.advance (100.0), 0.0f);
    EXPECT_DOUBLE_EQ (session.getElapsedSeconds(), 60.0); // stands where it stopped

    session.start (60.0f); // START after the end: afresh
    EXPECT_FLOAT_EQ (session.advance (1.0), 1.0f);
    EXPECT_DOUBLE_EQ (session.getElapsedSeconds(), 1.0);

    session.stop();
    EXPECT_FLOAT_EQ (session.advance (1.0e6), 1.0f);
    EXPECT_FALSE (session.isEnabled());
    EXPECT_FLOAT_EQ (session.getLengthSeconds(), 60.0f);
}

TEST (SessionTimer, RemainingSecondsReadOut)
{
    struct Case
    {
        float length;
        double elapsed;
        int remaining;
    };
    constexpr Case cases[] {
        { 1800, 0.0, 1800 }, { 1800, 0.5, 1799 }, { 1800, 1799.2, 0 }, { 1800, 1810, 0 }, { 3600, 0.0, 3600 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.elapsed);
        SessionTimer session;
        session.start (c.length);
        if (c.elapsed > 0.0)
            session.advance (c.elapsed);
        EXPECT_EQ (session.getSecondsRemaining(), c.remaining);
    }
}

TEST (FrequencySweep, GlidesOnARaisedCosine)
{
    FrequencySweep sweep;
    EXPECT_FALSE (sweep.isRunning());
    sweep.start (432.0f, 528.0f, 60.0f, false);

    for (int block = 1; block <= 6000; ++block)
    {
        const auto hz = sweep.advance (tenMs);
        if (block % 500 == 0 && block < 6000)
        {
            SCOPED_TRACE (block);
            EXPECT_NEAR (hz, 432.0 + 96.0 * raisedCosine (block / 6000.0), 2.0e-3);
            EXPECT_TRUE (sweep.isRunning());
        }
        if (block == 3000)
        {
            EXPECT_NEAR (hz, 480.0f, 1.0e-3f);
        }
        if (block == 6000)
        {
            EXPECT_FLOAT_EQ (hz, 528.0f); // the glide's end is reached in this block
            EXPECT_FALSE (sweep.isRunning());
            EXPECT_TRUE (sweep.isEnabled());
        }
    }
}

TEST (FrequencySweep, LoopsDownwardAndStops)
{
    FrequencySweep sweep;
    sweep.start (528.0f, 432.0f, 1.0f, true);
    EXPECT_LT (sweep.advance (0.25), 528.0f); // downward
    sweep.advance (0.25);
    sweep.advance (0.25);
    EXPECT_FLOAT_EQ (sweep.advance (0.25), 528.0f); // end of the glide: back to the start
    EXPECT_DOUBLE_EQ (sweep.getElapsedSeconds(), 0.0);
    EXPECT_TRUE (sweep.isRunning());

    sweep.stop();
    EXPECT_FALSE (sweep.isRunning());
    EXPECT_FALSE (sweep.isEnabled());
    EXPECT_FLOAT_EQ (sweep.advance (0.25), 528.0f); // stopped: the start, and nothing moves
    EXPECT_DOUBLE_EQ (sweep.getElapsedSeconds(), 0.0);

    FrequencySweep zeroLength;
    zeroLength.start (100.0f, 200.0f, 0.0f, false);
    EXPECT_FLOAT_EQ (zeroLength.advance (1.0), 100.0f);
    EXPECT_DOUBLE_EQ (zeroLength.getElapsedSeconds(), 0.0);
}
