/*
 * Turns knob values in seconds and frequencies into display texts, and parses typed time texts
 * back into seconds. The three time formatters share one "m:ss" helper. secondsFromText accepts
 * each of their forms and checks every numeric part with a strict decimal test before reading it,
 * so a malformed entry yields nothing instead of a wrong number.
 */
#include "editor/ValueTexts.h"

namespace velora::ValueTexts
{
namespace
{
    constexpr int secondsPerMinute = 60;
    constexpr int halfMinuteSeconds = 30;

    // Minutes are unbounded and seconds are zero-padded to two digits: 125 gives "2:05" and 3600
    // gives "60:00".
    juce::String minutesAndSeconds (int seconds)
    {
        return juce::String::formatted ("%d:%02d", seconds / secondsPerMinute, seconds % secondsPerMinute);
    }

    // A plain decimal number with an optional sign: "90", "1.5", "-2". Rejects what String::getDoubleValue would
    // quietly read as 0 or as a prefix ("abc", "12abc").
    std::optional<double> plainNumber (const juce::String& text)
    {
        // A single leading sign is stripped only for the check. The full text, sign included, is
        // what gets read at the end.
        const auto body = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;

        // Rejects an empty body, any character other than a digit or a dot, more than one dot, and
        // a lone dot. "1.2.3" has its first dot at index 1 and its last at 3, so it fails; "-"
        // leaves an empty body and fails too.
        if (body.isEmpty() || ! body.containsOnly ("0123456789.")
            || body.indexOfChar ('.') != body.lastIndexOfChar ('.') || body == ".")
            return std::nullopt;

        return text.getDoubleValue();
    }
} // namespace

juce::String formatSustainTime (float seconds)
{
    if (seconds <= 0.0f)
        return "Natural";

    // The cast truncates rather than rounds, so 89.9 s reads "1:29".
    return minutesAndSeconds ((int) seconds);
}

juce::String sustainTextFromValue (double seconds)
{
    return formatSustainTime ((float) seconds);
}

juce::String sessionDurationTextFromValue (double seconds)
{
    if (seconds <= 0.0)
        return "Off";

    // Only a remainder of exactly 30 s earns ".5": 90 gives "1.5 min", 150 gives "2.5 min", and
    // 100 s gives "1 min".
    const auto wholeSeconds = juce::roundToInt (seconds);
    const auto minutes = juce::String (wholeSeconds / secondsPerMinute);
    return wholeSeconds % secondsPerMinute == halfMinuteSeconds ? minutes + ".5 min" : minutes + " min";
}

juce::String sweepTimeTextFromValue (double seconds)
{
    return minutesAndSeconds ((int) seconds);
}

std::optional<double> secondsFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    // Both words mean zero, matching the texts the sustain and session knobs show at 0 s.
    if (trimmed.equalsIgnoreCase ("Natural") || trimmed.equalsIgnoreCase ("Off"))
        return 0.0;

    // The split is at the first colon, so "1:30:00" leaves "30:00" as the seconds part, which
    // contains a colon and fails plainNumber.
    if (trimmed.containsChar (':'))
    {
        const auto minutes = plainNumber (trimmed.upToFirstOccurrenceOf (":", false, false).trim());
        const auto seconds = plainNumber (trimmed.fromFirstOccurrenceOf (":", false, false).trim());

        // Signs inside "m:ss" have no meaning; every time knob starts at or above 0 anyway.
        if (! minutes.has_value() || ! seconds.has_value() || *minutes < 0.0 || *seconds < 0.0)
            return std::nullopt;

        // "1:30" gives 1 × 60 + 30 = 90. The seconds part is not capped at 59, so "1:75" gives
        // 135.
        return *minutes * secondsPerMinute + *seconds;
    }

    if (trimmed.endsWithIgnoreCase ("min"))
    {
        // Drops the three letters of "min" and any blank before them: "1.5 min" gives 1.5 × 60 =
        // 90, and "min" alone leaves an empty text and gives nothing.
        const auto minutes = plainNumber (trimmed.dropLastCharacters (3).trim());
        return minutes.has_value() ? std::optional<double> (*minutes * secondsPerMinute) : std::nullopt;
    }

    // A bare number is taken as seconds, and unlike the "m:ss" form it may carry a sign.
    return plainNumber (trimmed);
}

juce::String remainingTimeText (int secondsRemaining)
{
    // A negative count stands for no running session and clears the read-out.
    if (secondsRemaining < 0)
        return {};

    return "Remaining: " + minutesAndSeconds (secondsRemaining);
}

juce::String earFrequencyText (const juce::String& side, float hz)
{
    return side + ": " + juce::String (hz, 1) + " Hz";
}

juce::String frequencyEntryText (float hz, const juce::String& name)
{
    return juce::String (hz, 1) + " Hz  -  " + name;
}
} // namespace velora::ValueTexts
