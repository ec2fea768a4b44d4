#pragma once

#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

namespace velora::host
{
/** A note-on of the render: when it starts and how hard. */
struct RenderNote
{
    double timeSeconds = 0.0;
    int velocity = 100;
};

/** A parameter set by the render, as its argument was given: the id and the plain value. */
struct RenderParameterValue
{
    juce::String argument; // "id=value", for messages
    int hostIndex = -1;
    double plainValue = 0.0;
};

/** What "velora_host render ..." was asked for. */
struct RenderSettings
{
    juce::File output;
    std::optional<juce::File> bundle;
    double seconds = 5.0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::vector<RenderNote> notes;
    std::vector<RenderParameterValue> parameterValues;
};

/**
    Reads the render's arguments strictly: every number must be a finite number and whole where a count is asked
    for, every flag needs its value, and the times, rate and block size must lie in their ranges. Relative paths are
    taken from the working folder. Returns an error that names the offending argument, or nothing when all are good.
*/
std::optional<juce::String> readRenderArguments (const juce::StringArray& arguments, RenderSettings& settings);

/**
    Checks each parameter value against the loaded plug-in's own parameter, as a host sees it: a switch takes 0 or 1,
    a choice the index of one of its items, anything else a value within the range its texts show. Returns an error
    that names the offending argument (and the range), or nothing when all are good.
*/
std::optional<juce::String> checkParameterValues (const RenderSettings& settings,
                                                  const juce::Array<juce::AudioProcessorParameter*>& parameters);
} // namespace velora::host
