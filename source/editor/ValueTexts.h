#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The texts of the knobs whose values are times, their inverses for typed values, and the read-out texts. Pure
// functions: any thread.
namespace velora::ValueTexts
{
/** Sustain time: "Natural" at or below 0 s, else whole minutes and seconds, "m:ss" (truncated). */
juce::String formatSustainTime (float seconds);

/** The sustain knob's value text: formatSustainTime of the value narrowed to float. */
juce::String sustainTextFromValue (double seconds);

/** Session length: "Off" at or below 0 s, else "N min" or, for a remainder of exactly 30 s, "N.5 min" (the
    seconds rounded to the nearest whole second first, a half to the even neighbour). */
juce::String sessionDurationTextFromValue (double seconds);

/** Sweep time: whole minutes and seconds, "m:ss" (truncated). */
juce::String sweepTimeTextFromValue (double seconds);

/** Seconds from a typed text: the inverse of the three texts above ("m:ss", "N min", "N.5 min", "Natural",
    "Off"), and a plain number of seconds. Blanks around the text and letter case do not matter. Nothing for any
    other text, so the caller can keep the knob where it was. */
std::optional<double> secondsFromText (const juce::String& text);

/** The session read-out: "Remaining: m:ss" for whole seconds left; empty for a negative value (no session). */
juce::String remainingTimeText (int secondsRemaining);

/** One ear's read-out, e.g. "L: 200.0 Hz": the side's letter, the frequency with one decimal, " Hz". */
juce::String earFrequencyText (const juce::String& side, float hz);
/** A named frequency in the frequency selector, e.g. "174.0 Hz  -  UT - Foundation". */
juce::String frequencyEntryText (float hz, const juce::String& name);
} // namespace velora::ValueTexts
