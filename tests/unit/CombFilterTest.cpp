#include "engine/CombFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> impulseResponse (CombFilter& comb, int numSamples, float feedback, float damp1)
{
    std::vector<float> out;

    for (int i = 0; i < numSamples; ++i)
        out.push_back (comb.process (i == 0 ? 1.0f : 0.0f, feedback, damp1, 1.0f - damp1));

    return out;
}
} // namespace

TEST (CombFilter, UndampedEchoesRepeatEveryLineLengthScaledByTheFeedback)
{
    CombFilter comb;
    comb.setSize (5);
    const auto out = impulseResponse (comb, 16, 0.5f, 0.0f);
    const std::vector<float> expected { 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f };
    EXPECT_EQ (out, expected);
}

TEST (CombFilter, DampingSmearsEachEchoThroughAOnePoleLowPass)
{
    CombFilter comb;
    comb.setSize (5);
    const auto out = impulseResponse (comb, 15, 0.5f, 0.4f);

    // The first echo passes the line untouched; the low-pass (0.6 x new + 0.4 x previous) then feeds back
    // 0.6, 0.24, 0.096, 0.0384, 0.01536, each x 0.5.
    const float expected[] = { 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.3f, 0.12f, 0.048f, 0.0192f, 0.00768f };

    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR (out[i], expected[i], 1.0e-7) << "sample " << i;
}

TEST (CombFilter, ResizingKeepsTheContentsAndRestartsThePosition)
{
    CombFilter comb;
    comb.setSize (5);
    comb.process (1.0f, 0.0f, 0.0f, 1.0f); // position 0 now holds 1
    comb.process (0.0f, 0.0f, 0.0f, 1.0f);

    comb.setSize (5); // back to position 0, where the 1 still waits
    EXPECT_EQ (comb.process (0.0f, 0.0f, 0.0f, 1.0f), 1.0f);

    comb.setSize (1); // cut short: the line keeps only its first sample
    EXPECT_EQ (comb.getSize(), 1);
    EXPECT_EQ (comb.process (2.0f, 0.0f, 0.0f, 1.0f), 0.0f);

    comb.setSize (3); // grown: the added samples are silent, the first one still holds the 2
    EXPECT_EQ (comb.process (0.0f, 0.0f, 0.0f, 1.0f), 2.0f);
    EXPECT_EQ (comb.process (0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (comb.process (0.0f, 0.0f, 0.0f, 1.0f), 0.0f);

    comb.setSize (0); // never empty
    EXPECT_EQ (comb.getSize(), 1);
}

TEST (CombFilter, WorksBeforeItIsSized)
{
    CombFilter comb;
    EXPECT_EQ (comb.getSize(), 1);
    EXPECT_EQ (comb.process (1.0f, 0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (comb.process (0.0f, 0.5f, 0.0f, 1.0f), 1.0f);
}
