/*
 * Helpers that load the built bundle through the framework's VST 3 hosting and move states into
 * and out of the wrapper that hosting puts around them. The bundle comes from an override set by
 * setBundleUnderTest, else an environment variable, else the path fixed at build time, in that
 * order. A single format manager holding only the VST 3 format is made on first use and shared by
 * every load. componentStateOf and hostedStateWithComponentState work in opposite directions over
 * the wrapper's XML: one decodes the base64 text of the inner element, and the other writes it.
 */
#include "PluginHost.h"

#include <chrono>

namespace velora::host
{
namespace
{
    juce::File& bundleOverride()
    {
        // Stays an empty file until setBundleUnderTest is called; an empty file means no override.
        static juce::File bundle;
        return bundle;
    }

    // How the framework's VST 3 hosting wraps the plug-in's own state.
    constexpr auto hostedStateTag = "VST3PluginState";
    constexpr auto componentStateTag = "IComponent";

    juce::AudioPluginFormatManager& formats()
    {
        static juce::AudioPluginFormatManager manager;
        // The format is added on the first call only, so every later load reuses it.
        if (manager.getNumFormats() == 0)
            manager.addFormat (new juce::VST3PluginFormat());
        return manager;
    }
} // namespace

juce::File bundleUnderTest()
{
    if (bundleOverride() != juce::File())
        return bundleOverride();

    // Another bundle (an installed one, or a copy that a rebuild will not replace mid-run) can be named here.
    if (const auto named = juce::SystemStats::getEnvironmentVariable ("VELORA_TEST_BUNDLE", {}); named.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (named);

    // Otherwise the path compiled in at build time; a name from the environment above is resolved
    // against the working directory.
    return juce::File (VELORA_PLUGIN_BUNDLE);
}

void setBundleUnderTest (const juce::File& bundle)
{
    bundleOverride() = bundle;
}

juce::PluginDescription describePlugin()
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat format;
    format.findAllTypesForFile (found, bundleUnderTest().getFullPathName());
    // A fresh format object scans the file. Only the first type found is returned, or an empty
    // description when there is none.
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error)
{
    const auto description = describePlugin();
    // An empty name is how describePlugin's empty result shows, so a missing bundle becomes an
    // error message instead of a load attempt.
    if (description.name.isEmpty())
    {
        error = "no plug-in found in " + bundleUnderTest().getFullPathName();
        return nullptr;
    }
    // Created at 44100 Hz with 512-sample blocks; tests call prepareToPlay again with their own
    // settings.
    return formats().createPluginInstance (description, 44100.0, 512, error);
}

void setPlainValue (juce::AudioProcessorParameter& parameter, double plainValue)
{
    // Choices and switches map their index evenly onto 0..1; the rest go through the plug-in's own text parsing,
    // which applies the parameter's range and skew.
    if (parameter.isDiscrete() && parameter.getNumSteps() > 1)
        parameter.setValueNotifyingHost ((float) (plainValue / (parameter.getNumSteps() - 1)));
    else
        parameter.setValueNotifyingHost (parameter.getValueForText (juce::String (plainValue, 6)));
}

bool runMessagesUntil (const std::function<bool()>& isDone, double timeoutSeconds)
{
    // E.g. 2.5 s becomes a deadline 2500 ms ahead. isDone is tested before any waiting, so a
    // condition that already holds returns at once.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds ((juce::int64) (timeoutSeconds * 1000.0));
    while (! isDone())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Delivers messages in 5 ms slices, so a timeout is noticed only between slices.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostedState)
{
    juce::MemoryBlock component;
    // A block that does not read as XML, or that lacks the inner element, gives an empty block
    // instead of an error.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize()))
        if (const auto* element = xml->getChildByName (componentStateTag))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

juce::MemoryBlock hostedStateWithComponentState (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml (hostedStateTag);
    // The inner block is stored as base64 text, the form that componentStateOf decodes.
    xml.createNewChildElement (componentStateTag)->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock hostedState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostedState);
    return hostedState;
}
} // namespace velora::host
