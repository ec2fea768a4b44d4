#include "engine/VeloraDozororizProcessor.h"

#include <cmath>
#include <set>

namespace
{
constexpr auto pluginName = "Velora DOZORORIZ";
constexpr auto stateType = "Parameters";
constexpr auto parameterElementTag = "PARAM"; // the parameter tree's own child type
constexpr auto idAttribute = "id";
constexpr auto valueAttribute = "value";
constexpr double tailSeconds = 2.0;
constexpr double fadeSeconds = 0.5; // a source switched on fades in over this time
} // namespace

VeloraDozororizProcessor::VeloraDozororizProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, stateType, createParameterLayout())
{
}

VeloraDozororizProcessor::~VeloraDozororizProcessor() = default;

const juce::String VeloraDozororizProcessor::getName() const
{
    return pluginName;
}

void VeloraDozororizProcessor::prepareToPlay (double sampleRate, int)
{
    resonatorEngine.prepare (sampleRate);
    frequencyEngine.prepare (sampleRate);
    entrainmentEngine.prepare (sampleRate);
    reverb.prepare (sampleRate);

    for (auto* fade : { &resonatorFade, &frequencyFade, &entrainmentFade })
    {
        fade->reset (sampleRate, fadeSeconds);
        // reset() keeps the current value: without this a second prepare would not fade the sources in again.
        fade->setCurrentAndTargetValue (0.0f);
    }
}

void VeloraDozororizProcessor::releaseResources() {}

void VeloraDozororizProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

double VeloraDozororizProcessor::getTailLengthSeconds() const
{
    return tailSeconds;
}

bool VeloraDozororizProcessor::acceptsMidi() const
{
    return true;
}

bool VeloraDozororizProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* VeloraDozororizProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool VeloraDozororizProcessor::hasEditor() const
{
    return true;
}

// One program with an empty name: the factory presets are browsed in the editor, not offered as host programs.
int VeloraDozororizProcessor::getNumPrograms()
{
    return 1;
}

int VeloraDozororizProcessor::getCurrentProgram()
{
    return 0;
}

void VeloraDozororizProcessor::setCurrentProgram (int) {}

const juce::String VeloraDozororizProcessor::getProgramName (int)
{
    return {};
}

void VeloraDozororizProcessor::changeProgramName (int, const juce::String&) {}

void VeloraDozororizProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VeloraDozororizProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not our XML block is ignored as a whole. The root tag is compared ignoring letter case.
    if (const auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (stateType))
            restoreParameters (*xml);
}

void VeloraDozororizProcessor::restoreParameters (const juce::XmlElement& stateXml)
{
    // Merge the block into a copy of the current state rather than replacing the state with the block: a parameter
    // the block does not name keeps its value, and only our own parameters survive into the next save.
    auto merged = apvts.copyState();
    std::set<juce::String> restoredIds;

    for (const auto* element : stateXml.getChildWithTagNameIterator (parameterElementTag))
    {
        const auto id = element->getStringAttribute (idAttribute);
        auto* parameter = apvts.getParameter (id);

        // The first element for an id wins, as when the framework reads a tree.
        if (parameter == nullptr || ! restoredIds.insert (id).second)
            continue;

        // A missing value means the default; so does a non-finite one, which must never reach a parameter.
        auto value = (double) parameter->convertFrom0to1 (parameter->getDefaultValue());
        if (element->hasAttribute (valueAttribute))
        {
            const auto stored = element->getDoubleAttribute (valueAttribute);
            if (std::isfinite (stored))
                value = stored;
        }

        merged.getChildWithProperty (idAttribute, id).setProperty (valueAttribute, value, nullptr);
    }

    apvts.replaceState (merged);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeloraDozororizProcessor();
}
