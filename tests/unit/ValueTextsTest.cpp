/*
 * Checks the editor's conversions between seconds or hertz and the texts shown by knobs and
 * read-outs. Each row of textCases is formatted by the function its name picks, and that text is
 * parsed back with secondsFromText. Each row therefore tests one formatter and the shared parser
 * together. The read-back column differs from the input where formatting drops or rounds part of
 * the value. Further tests give the parser typed forms it must accept and strings it must reject,
 * and pin the formats of the remaining-time and frequency labels.
 */
#include "editor/ValueTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace velora::ValueTexts;

struct TextCase
{
    const char* function;
    double seconds;
    const char* text;
    double secondsReadBack; // what typing the text gives back (the text drops fractions, so not always `seconds`)
};

// By hand: minutes = seconds / 60 and the remainder, truncated (sustain, sweep) or rounded (session).
constexpr TextCase textCases[] {
    { "sustain", 0.0, "Natural", 0.0 },      { "sustain", 90.0, "1:30", 90.0 },
    { "sustain", 1800.0, "30:00", 1800.0 },  { "sustain", 59.9, "0:59", 59.0 },
    { "sustain", 0.5, "0:00", 0.0 },         { "sustain", -3.0, "Natural", 0.0 },
    { "session", 0.0, "Off", 0.0 },          { "session", 30.0, "0.5 min", 30.0 },
    { "session", 60.0, "1 min", 60.0 },      { "session", 90.0, "1.5 min", 90.0 },
    { "session", 1800.0, "30 min", 1800.0 }, { "session", 3600.0, "60 min", 3600.0 },
    { "session", 45.0, "0 min", 0.0 },       { "session", 89.5, "1.5 min", 90.0 }, // 89.5 rounds to the even 90
    { "session", 90.5, "1.5 min", 90.0 },                                          // and 90.5 to the even 90 as well
    { "sweep", 5.0, "0:05", 5.0 },           { "sweep", 60.0, "1:00", 60.0 },
    { "sweep", 90.0, "1:30", 90.0 },         { "sweep", 3600.0, "60:00", 3600.0 },
};

// Picks the formatter by the row's function name; any name other than sustain or session goes to
// the sweep formatter.
juce::String textOf (const TextCase& c)
{
    const juce::String function (c.function);
    if (function == "sustain")
        return sustainTextFromValue (c.seconds);
    if (function == "session")
        return sessionDurationTextFromValue (c.seconds);
    return sweepTimeTextFromValue (c.seconds);
}
} // namespace

TEST (ValueTexts, TimeKnobTextsAndTheirInverse)
{
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (juce::String (c.function) + " " + juce::String (c.seconds));
        EXPECT_EQ (textOf (c), juce::String (c.text));

        // The parser gets the formatted text, not the seconds, so "Natural" and "Off" must parse
        // to 0 for the round trip to hold.
        const auto readBack = secondsFromText (c.text);
        ASSERT_TRUE (readBack.has_value());
        EXPECT_DOUBLE_EQ (*readBack, c.secondsReadBack);
    }
}

TEST (ValueTexts, SustainTextIsTheFormattedTimeOfTheNarrowedValue)
{
    EXPECT_EQ (formatSustainTime (0.0f), "Natural");
    // 125.7 s is cut to 125 s, which is 2 minutes and 5 seconds.
    EXPECT_EQ (formatSustainTime (125.7f), "2:05");
    // 0.9999999999 is 1.0 once narrowed to float: 0:01, not 0:00.
    EXPECT_EQ (sustainTextFromValue (0.9999999999), "0:01");
}

TEST (ValueTexts, TypedTextsInEveryForm)
{
    struct TypedCase
    {
        const char* typed;
        double seconds;
    };

    // A bare number is seconds and m:s is minutes and seconds. A "min" suffix, in any case and
    // with or without a space, means minutes, so "1.5 min" and "1:30" both give 90. Surrounding
    // spaces and spaces around the colon are ignored.
    constexpr TypedCase typedCases[] {
        { "90", 90.0 },     { " 90 ", 90.0 },      { "12.5", 12.5 },    { "1:30", 90.0 },
        { "10:05", 605.0 }, { " 2 : 07 ", 127.0 }, { "1.5 min", 90.0 }, { "2 min", 120.0 },
        { "0.5min", 30.0 }, { "60 MIN", 3600.0 },  { "natural", 0.0 },  { "OFF", 0.0 },
        { "0:00", 0.0 },    { "+45", 45.0 },       { "-5", -5.0 }, // the knob's range clamps it
    };

    for (const auto& c : typedCases)
    {
        SCOPED_TRACE (c.typed);
        const auto seconds = secondsFromText (c.typed);
        ASSERT_TRUE (seconds.has_value());
        EXPECT_DOUBLE_EQ (*seconds, c.seconds);
    }
}

TEST (ValueTexts, TextThatIsNoTimeGivesNothing)
{
    // Each string breaks one rule. These are no digits at all, letters after a number, a missing
    // or non-numeric part on either side of the colon, two dots, a signed seconds part, or a
    // second colon.
    for (const auto* typed : { "", "   ", "abc", "12abc", "1:xx", ":30", "1:", "min", "1..5", ".", "1:-30", "1:30:15" })
    {
        SCOPED_TRACE (typed);
        EXPECT_FALSE (secondsFromText (typed).has_value());
    }
}

TEST (ValueTexts, ReadOutTexts)
{
    // Minutes are neither capped at 59 nor zero-padded, as 3600 gives 60:00. -1, the timer's value
    // when no session runs, gives an empty text.
    EXPECT_EQ (remainingTimeText (1800), "Remaining: 30:00");
    EXPECT_EQ (remainingTimeText (1799), "Remaining: 29:59");
    EXPECT_EQ (remainingTimeText (3600), "Remaining: 60:00");
    EXPECT_EQ (remainingTimeText (0), "Remaining: 0:00");
    EXPECT_EQ (remainingTimeText (-1), "");

    // One decimal place, rounded: 7.83 shows as 7.8.
    EXPECT_EQ (earFrequencyText ("L", 200.0f), "L: 200.0 Hz");
    EXPECT_EQ (earFrequencyText ("R", 212.5f), "R: 212.5 Hz");
    EXPECT_EQ (earFrequencyText ("R", 7.83f), "R: 7.8 Hz");
}

TEST (ValueTexts, NamedFrequencyWithOneDecimal)
{
    // The frequency with one decimal comes first, then two spaces, a dash and two spaces, then the
    // name. The name may hold dashes of its own.
    EXPECT_EQ (frequencyEntryText (174.0f, "UT - Foundation"), "174.0 Hz  -  UT - Foundation");
    EXPECT_EQ (frequencyEntryText (136.1f, "Om"), "136.1 Hz  -  Om");
    EXPECT_EQ (frequencyEntryText (7.83f, "Schumann"), "7.8 Hz  -  Schumann");
    EXPECT_EQ (frequencyEntryText (126.22f, "Sun"), "126.2 Hz  -  Sun");
    EXPECT_EQ (frequencyEntryText (10000.0f, "High"), "10000.0 Hz  -  High");
}
