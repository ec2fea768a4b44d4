/*
 * Checks the allpass filter sample by sample on an impulse, and checks that resizing keeps the
 * stored samples but restarts the position.
 */
#include "engine/AllpassFilter.h"

#include <gtest/gtest.h>

#include <vector>

TEST (AllpassFilter, ImpulseGivesTheInvertedInputThenHalvingEchoes)
{
    AllpassFilter allpass;
    allpass.setSize (3);
    std::vector<float> out;

    for (int i = 0; i < 10; ++i)
        out.push_back (allpass.process (i == 0 ? 1.0f : 0.0f));

    // With size 3 the impulse comes out inverted at once and then returns every 3 samples, halving
    // after the first return.
    const std::vector<float> expected { -1, 0, 0, 1, 0, 0, 0.5f, 0, 0, 0.25f };
    EXPECT_EQ (out, expected);
}

TEST (AllpassFilter, ResizingKeepsTheContentsAndRestartsThePosition)
{
    AllpassFilter allpass;
    allpass.setSize (4);
    allpass.process (1.0f); // position 0 now holds 1
    allpass.process (0.0f);

    allpass.setSize (4);
    EXPECT_EQ (allpass.process (0.0f), 1.0f);

    allpass.setSize (6);                      // grown: positions 4 and 5 are added silent
    EXPECT_EQ (allpass.process (0.0f), 0.5f); // position 0 holds half the echo

    for (int position = 1; position < 6; ++position)
        EXPECT_EQ (allpass.process (0.0f), 0.0f) << "position " << position;

    EXPECT_EQ (allpass.process (0.0f), 0.25f); // around the longer line once

    // A negative size gives a size of 1.
    allpass.setSize (-3);
    EXPECT_EQ (allpass.getSize(), 1);
}
