#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built bundle through the framework's VST 3 hosting, as a DAW does. Message thread only. */
namespace velora::host
{
/** The bundle under test: the one named on the command line or in VELORA_TEST_BUNDLE, or else the one this program
    was built beside. */
juce::File bundleUnderTest();
void setBundleUnderTest (const juce::File& bundle);

/** The bundle's one plug-in description, or an empty description when the bundle offers none. */
juce::PluginDescription describePlugin();

/** A new instance of the plug-in; fails the calling test (and returns null) when it cannot be created. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error);

/** Sets a parameter from its plain value: an index for a choice, 0 or 1 for a switch, units for the rest. */
void setPlainValue (juce::AudioProcessorParameter& parameter, double plainValue);

/** Runs the message loop until isDone() holds or the time is up; returns whether it held. The framework's VST 3
    hosting takes the message-thread lock for state saves and restores, so a thread that saves or restores can only
    finish while this thread keeps delivering messages: wait for such a thread here, never in a plain join. */
bool runMessagesUntil (const std::function<bool()>& isDone, double timeoutSeconds);

/** The component state inside a hosted instance's state (what the plug-in itself wrote, followed by the framework's
    own record of its bypass), or an empty block when there is none. */
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostedState);

/** A hosted instance's state that hands the given block to the plug-in as its component state, as a host would when
    it restores a saved session. */
juce::MemoryBlock hostedStateWithComponentState (const juce::MemoryBlock& componentState);
} // namespace velora::host
