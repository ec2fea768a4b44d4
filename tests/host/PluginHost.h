#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built bundle through the framework's VST 3 hosting, as a DAW does. Message thread only. */
namespace velora::host
{
/** The bundle under test: the one named on the command line, or the one this program was built beside. */
juce::File bundleUnderTest();
void setBundleUnderTest (const juce::File& bundle);

/** The bundle's one plug-in description, or an empty description when the bundle offers none. */
juce::PluginDescription describePlugin();

/** A new instance of the plug-in; fails the calling test (and returns null) when it cannot be created. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error);

/** Sets a parameter from its plain value: an index for a choice, 0 or 1 for a switch, units for the rest. */
void setPlainValue (juce::AudioProcessorParameter& parameter, double plainValue);
} // namespace velora::host
