/*
 * Turns the render command's arguments into RenderSettings and later checks their parameter values
 * against a loaded plug-in. readRenderArguments walks the list once, and each argument is handled
 * one of three ways. A known flag takes the next argument as its value, which readFlag checks
 * against fixed limits. An "id=value" argument whose id is in ParameterIds::inHostOrder is kept,
 * with that position as its parameter index. Anything else stops the parse with a message. Ranges
 * of parameter values are checked only by checkParameterValues, because they need the plug-in's
 * own parameters. Each failure comes back as a message, and an empty optional means success.
 */
#include "RenderArguments.h"

#include <charconv>
#include <cmath>
#include <string>

#include "../../source/engine/ParameterIds.h"

namespace velora::host
{
namespace
{
    // The limits of a render.
    constexpr double longestRenderSeconds = 3600.0;
    constexpr double lowestSampleRate = 8000.0, highestSampleRate = 384000.0;
    constexpr int largestBlock = 65536;
    constexpr int lowestVelocity = 1, highestVelocity = 127;

    int parameterIndex (const juce::String& id)
    {
        const auto& ids = ParameterIds::inHostOrder;
        for (size_t i = 0; i < ids.size(); ++i)
            if (id == ids[i])
                return (int) i;
        return -1;
    }

    /** The whole text as a finite number, or nothing: no blanks, no trailing characters, no "nan" or "inf", and the
        same in every locale. */
    std::optional<double> finiteNumber (const juce::String& text)
    {
        // std::from_chars ignores the locale and accepts no leading blanks or '+', so "1.5" reads
        // the same everywhere. It does parse "nan" and "inf", which the isfinite test below then
        // rejects.
        const auto chars = text.toStdString();
        const auto* end = chars.data() + chars.size();
        auto value = 0.0;
        const auto [stop, error] = std::from_chars (chars.data(), end, value);
        // stop must reach the end, so "1.5s" fails instead of reading as 1.5. An empty text fails
        // as well.
        if (chars.empty() || error != std::errc() || stop != end || ! std::isfinite (value))
            return std::nullopt;
        return value;
    }

    bool isWholeNumberBetween (double value, double lowest, double highest)
    {
        // Both bounds are inclusive: with bounds 1 and 127, 64.0 passes while 64.5 and 0 fail.
        return value == std::floor (value) && value >= lowest && value <= highest;
    }

    std::optional<juce::String> readNote (const juce::String& text, RenderSettings& settings)
    {
        // A note is "time" or "time:velocity". E.g. "1.5:90" is 1.5 s at velocity 90, "2" is 2 s
        // at the default 100, and "1.5:" fails because its velocity text is empty.
        const auto hasVelocity = text.containsChar (':');
        const auto time = finiteNumber (text.upToFirstOccurrenceOf (":", false, false));
        if (! time.has_value() || *time < 0.0)
            return juce::String ("the time must be a number of seconds, 0 or more");

        RenderNote note { *time, 100 };
        if (hasVelocity)
        {
            const auto velocity = finiteNumber (text.fromFirstOccurrenceOf (":", false, false));
            if (! velocity.has_value() || ! isWholeNumberBetween (*velocity, lowestVelocity, highestVelocity))
                return "the velocity must be a whole number from " + juce::String (lowestVelocity) + " to "
                       + juce::String (highestVelocity);
            note.velocity = (int) *velocity;
        }
        // Notes pile up in argument order; nothing here sorts them or removes duplicates.
        settings.notes.push_back (note);
        return std::nullopt;
    }

    /** Reads the value of one flag into the settings; returns what is wrong with it, if anything. */
    std::optional<juce::String> readFlag (const juce::String& flag, const juce::String& value, RenderSettings& settings)
    {
        const auto workingFolder = juce::File::getCurrentWorkingDirectory();

        if (flag == "--out")
        {
            if (value.isEmpty())
                return juce::String ("needs a file name");
            // A relative name resolves against the working directory. The file need not exist yet,
            // but its folder must.
            const auto file = workingFolder.getChildFile (value);
            if (file.isDirectory())
                return juce::String ("is a folder, not a file");
            if (! file.getParentDirectory().isDirectory())
                return juce::String ("its folder does not exist");
            settings.output = file;
            return std::nullopt;
        }

        if (flag == "--bundle")
        {
            if (value.isEmpty())
                return juce::String ("needs the path of a .vst3 bundle");
            settings.bundle = workingFolder.getChildFile (value);
            return std::nullopt;
        }

        if (flag == "--note")
            return readNote (value, settings);

        // Parsed once for the three numeric flags below; the flags with text values have already
        // returned.
        const auto number = finiteNumber (value);
        if (flag == "--seconds")
        {
            if (! number.has_value() || *number <= 0.0 || *number > longestRenderSeconds)
                return "must be a number of seconds above 0, at most " + juce::String (longestRenderSeconds);
            settings.seconds = *number;
        }
        else if (flag == "--rate")
        {
            if (! number.has_value() || *number < lowestSampleRate || *number > highestSampleRate)
                return "must be a sample rate from " + juce::String (lowestSampleRate) + " to "
                       + juce::String (highestSampleRate) + " Hz";
            settings.sampleRate = *number;
        }
        else // --block
        {
            if (! number.has_value() || ! isWholeNumberBetween (*number, 1, largestBlock))
                return "must be a whole number of samples from 1 to " + juce::String (largestBlock);
            settings.blockSize = (int) *number;
        }
        return std::nullopt;
    }

    bool isFlag (const juce::String& argument)
    {
        for (const auto* flag : { "--out", "--bundle", "--seconds", "--rate", "--block", "--note" })
            if (argument == flag)
                return true;
        return false;
    }
} // namespace

std::optional<juce::String> readRenderArguments (const juce::StringArray& arguments, RenderSettings& settings)
{
    // Every field is reset first, so nothing from an earlier call carries over. Then the output is
    // given its default file in the working directory.
    settings = {};
    settings.output = juce::File::getCurrentWorkingDirectory().getChildFile ("velora-render.wav");

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if (isFlag (argument))
        {
            // A flag in last place has no value to take.
            if (i + 1 >= arguments.size())
                return argument + " needs a value";
            // ++i consumes the value so it is not read again as an argument. A repeated flag
            // overwrites its earlier value, except --note, which adds another note.
            const auto& value = arguments[++i];
            if (const auto error = readFlag (argument, value, settings))
                return argument + " " + value.quoted() + ": " + *error;
        }
        else if (const auto index = parameterIndex (argument.upToFirstOccurrenceOf ("=", false, false));
                 argument.containsChar ('=') && index >= 0)
        {
            // Only the text after the first '=' is parsed; an argument with no '=' falls through
            // to "not understood".
            const auto value = finiteNumber (argument.fromFirstOccurrenceOf ("=", false, false));
            if (! value.has_value())
                return argument + ": the value must be a finite number";
            // The whole argument is kept for error messages, and a repeated id is kept twice. The
            // range is checked later in checkParameterValues.
            settings.parameterValues.push_back ({ argument, index, *value });
        }
        else
        {
            return "not understood: " + argument;
        }
    }
    return std::nullopt;
}

std::optional<juce::String> checkParameterValues (const RenderSettings& settings,
                                                  const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    for (const auto& [argument, index, value] : settings.parameterValues)
    {
        // The index comes from inHostOrder and not from the plug-in, so a plug-in with fewer
        // parameters is caught here.
        if (index >= parameters.size())
            return argument + ": the plug-in has no such parameter";
        const auto& parameter = *parameters[index];

        // Switches and choices are discrete with one step per item; the rest show their range in their texts.
        if (parameter.isDiscrete() && parameter.getNumSteps() > 1)
        {
            const auto lastIndex = parameter.getNumSteps() - 1;
            // E.g. a switch, with 2 steps, accepts 0 or 1; the 26-item nature choice accepts 0 to
            // 25.
            if (! isWholeNumberBetween (value, 0, lastIndex))
                return argument
                       + (lastIndex == 1 ? juce::String (": a switch is 0 (off) or 1 (on)")
                                         : ": a choice is the index of one of its items, a whole number from 0 to "
                                               + juce::String (lastIndex));
        }
        else
        {
            // The range is read from the texts shown at normalized 0 and 1, so it is in the units
            // the user types. E.g. if a parameter's text at 1 reads "1.00", a value of 7 is
            // rejected.
            const auto lowest = parameter.getText (0.0f, 64).getDoubleValue();
            const auto highest = parameter.getText (1.0f, 64).getDoubleValue();
            if (value < lowest || value > highest)
                return argument + ": outside the parameter's range, " + juce::String (lowest) + " to "
                       + juce::String (highest);
        }
    }
    return std::nullopt;
}
} // namespace velora::host
