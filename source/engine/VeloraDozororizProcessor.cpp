#include "engine/VeloraDozororizProcessor.h"

#include "editor/VeloraDozororizEditor.h"

#include <cmath>
#include <set>

#include "engine/ParameterIds.h"
#include "engine/StateBlock.h"

namespace
{
constexpr auto pluginName = "Velora DOZORORIZ";
constexpr auto stateType = "Parameters";
constexpr auto parameterElementTag = "PARAM"; // the parameter tree's own child type
constexpr auto idAttribute = "id";
constexpr auto valueAttribute = "value";
constexpr double tailSeconds = 2.0;
constexpr double fadeSeconds = 0.5; // a source switched on fades in over this time

// Beat frequencies of the brainwave states "Delta" to "Gamma", Hz; "Custom" takes the beat parameter instead.
constexpr std::array<float, 5> brainwaveBeatsHz { 2.5f, 6.0f, 10.0f, 20.0f, 40.0f };

bool isOn (const std::atomic<float>& value) noexcept
{
    return value.load (std::memory_order_relaxed) > 0.5f;
}

int choiceIndex (const std::atomic<float>& value) noexcept
{
    return (int) value.load (std::memory_order_relaxed);
}

float plain (const std::atomic<float>& value) noexcept
{
    return value.load (std::memory_order_relaxed);
}

// A stored value as the parameter itself holds it when a host writes it: clamped to its range, on the nearest step,
// a switch 0 or 1 and a choice a whole index. The tree keeps what it is given whenever the parameter's value does not
// change, so an off-grid value must never enter it: the next save would write it again. The clamp comes first, in
// double precision, so that a huge stored number never passes through an infinite float.
float onParameterGrid (const juce::RangedAudioParameter& parameter, double storedValue)
{
    const auto& range = parameter.getNormalisableRange();
    const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, storedValue);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (clamped));
}

std::atomic<float>& rawValue (juce::AudioProcessorValueTreeState& apvts, const char* id)
{
    auto* value = apvts.getRawParameterValue (id);
    jassert (value != nullptr); // a misspelt ID fails here, at construction, not in the middle of a block
    return *value;
}
} // namespace

namespace Ids = velora::ParameterIds;

VeloraDozororizProcessor::ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& tree)
    : masterGain (rawValue (tree, Ids::masterGain)),
      resEnabled (rawValue (tree, Ids::resEnabled)),
      resGain (rawValue (tree, Ids::resGain)),
      resRootFreq (rawValue (tree, Ids::resRootFreq)),
      resInstrument (rawValue (tree, Ids::resInstrument)),
      resInfSustain (rawValue (tree, Ids::resInfSustain)),
      resSustainTime (rawValue (tree, Ids::resSustainTime)),
      freqEnabled (rawValue (tree, Ids::freqEnabled)),
      freqGain (rawValue (tree, Ids::freqGain)),
      freqHz (rawValue (tree, Ids::freqHz)),
      freqHz2 (rawValue (tree, Ids::freqHz2)),
      freqHz3 (rawValue (tree, Ids::freqHz3)),
      freqWaveform (rawValue (tree, Ids::freqWaveform)),
      freqSub (rawValue (tree, Ids::freqSub)),
      freqOvertone (rawValue (tree, Ids::freqOvertone)),
      entEnabled (rawValue (tree, Ids::entEnabled)),
      entGain (rawValue (tree, Ids::entGain)),
      entCarrier (rawValue (tree, Ids::entCarrier)),
      entBeat (rawValue (tree, Ids::entBeat)),
      entBrainwave (rawValue (tree, Ids::entBrainwave)),
      entMode (rawValue (tree, Ids::entMode)),
      entSwapEars (rawValue (tree, Ids::entSwapEars)),
      entNature (rawValue (tree, Ids::entNature)),
      entNatureGain (rawValue (tree, Ids::entNatureGain)),
      breathPattern (rawValue (tree, Ids::breathPattern)),
      breathDepth (rawValue (tree, Ids::breathDepth)),
      sessionTime (rawValue (tree, Ids::sessionTime)),
      reverbDecay (rawValue (tree, Ids::reverbDecay)),
      reverbDamp (rawValue (tree, Ids::reverbDamp)),
      reverbMix (rawValue (tree, Ids::reverbMix)),
      reverbWidth (rawValue (tree, Ids::reverbWidth)),
      resReverbSend (rawValue (tree, Ids::resReverbSend)),
      freqReverbSend (rawValue (tree, Ids::freqReverbSend)),
      entReverbSend (rawValue (tree, Ids::entReverbSend))
{
}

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

void VeloraDozororizProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();

    // Not prepared yet: the sources have no sample rate to strike or push into, so nothing is taken.
    if (! (sampleRate > 0.0))
        return;

    commands.drain ([this] (const ProcessorCommand& command) { applyCommand (command); });

    // Each switch is read once: a source and its fade follow the same value for the whole block, whatever the editor or
    // the host writes meanwhile.
    const auto resonatorOn = isOn (parameterValues.resEnabled);
    pushResonatorParameters (resonatorOn);
    handleMidi (midi);
    const auto toneOn = isOn (parameterValues.freqEnabled);
    const auto sweepRuns = pushToneParameters (toneOn);
    const auto entrainmentOn = isOn (parameterValues.entEnabled);
    pushEntrainmentParameters (entrainmentOn);

    resonatorFade.setTargetValue (resonatorOn ? 1.0f : 0.0f);
    frequencyFade.setTargetValue (toneOn ? 1.0f : 0.0f);
    entrainmentFade.setTargetValue (entrainmentOn ? 1.0f : 0.0f);

    // A call with no samples, or no channel to write them to, still carries the host's events, which it never sends
    // again: they are taken above. It renders nothing and moves no fade, sweep, session or breath (no time passes), and
    // the last published level stays, since an empty block has no level of its own.
    if (numSamples == 0 || buffer.getNumChannels() == 0)
    {
        publishReadouts();
        return;
    }

    // The session and breath gains hold for the whole block; they depend on nothing the sources render.
    const auto blockSeconds = (double) numSamples / sampleRate;
    const auto sessionGain = session.advance (blockSeconds);
    const auto breathGain =
        breath.advance (choiceIndex (parameterValues.breathPattern), plain (parameterValues.breathDepth), blockSeconds);
    const auto blockGain = (sessionGain * plain (parameterValues.masterGain)) * breathGain;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;
    const auto sumOfSquares = render (left, right, numSamples, blockGain);
    outputLevel.store (std::sqrt (sumOfSquares / (float) (2 * numSamples)));

    // The sweep moves after the block has rendered: the frequency it sets is first heard in the next block.
    if (sweepRuns)
        applySweepFrequency (sweep.advance (blockSeconds));

    publishReadouts();
}

void VeloraDozororizProcessor::applyCommand (const ProcessorCommand& command) noexcept
{
    using Type = ProcessorCommand::Type;

    switch (command.type)
    {
        case Type::strikeResonator:
            resonatorEngine.strike (command.value1);
            break;
        case Type::stopResonator:
            resonatorEngine.stopAll();
            break;
        case Type::stopAllSources:
            resonatorEngine.stopAll();
            resonatorEngine.setEnabled (false);
            frequencyEngine.setEnabled (false); // restarts every oscillator's phase if it was on
            frequencyEngine.hasFrequency = false;
            frequencyEngine.oscillators[0].active = false;
            entrainmentEngine.setEnabled (false);
            sweep.stop();
            session.stop();
            break;
        case Type::startSession:
            session.start (command.value1);
            break;
        case Type::stopSession:
            session.stop();
            break;
        case Type::startSweep:
            sweep.start (command.value1, command.value2, command.value3, command.flag);
            break;
        case Type::stopSweep:
            sweep.stop();
            break;
    }
}

void VeloraDozororizProcessor::pushResonatorParameters (bool enabled) noexcept
{
    // Switching the resonator off silences its voices at once; while it stays off nothing is stopped again.
    if (! enabled && resonatorEngine.isEnabled())
        resonatorEngine.stopAll();

    resonatorEngine.setEnabled (enabled);
    resonatorEngine.setGain (plain (parameterValues.resGain));
    resonatorEngine.setRootFrequency (plain (parameterValues.resRootFreq));
    resonatorEngine.setInstrument (static_cast<InstrumentType> (choiceIndex (parameterValues.resInstrument)));
    resonatorEngine.setInfiniteSustain (isOn (parameterValues.resInfSustain));
    resonatorEngine.setSustainTime (plain (parameterValues.resSustainTime));
}

void VeloraDozororizProcessor::handleMidi (const juce::MidiBuffer& midi) noexcept
{
    // Every event acts at the start of the block; the note number and channel do not matter.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (message.isNoteOn (false))
            resonatorEngine.strike (message.getFloatVelocity());
        else if (message.isAllNotesOff())
            resonatorEngine.stopAll();
    }
}

bool VeloraDozororizProcessor::pushToneParameters (bool enabled) noexcept
{
    // While a sweep runs, it owns the main frequency and the generator's switch.
    const auto sweepRuns = sweep.isRunning();
    if (! sweepRuns)
    {
        frequencyEngine.setEnabled (enabled);
        frequencyEngine.setFrequency (plain (parameterValues.freqHz));
    }

    frequencyEngine.gain = plain (parameterValues.freqGain);

    const auto secondHz = plain (parameterValues.freqHz2);
    const auto thirdHz = plain (parameterValues.freqHz3);
    frequencyEngine.oscillators[1].frequency = secondHz;
    frequencyEngine.oscillators[1].active = secondHz > 0.0f;
    frequencyEngine.oscillators[2].frequency = thirdHz;
    frequencyEngine.oscillators[2].active = thirdHz > 0.0f;

    const auto waveform = choiceIndex (parameterValues.freqWaveform);
    for (int i = 0; i < 3; ++i)
        frequencyEngine.oscillators[(size_t) i].waveform = waveform;

    frequencyEngine.setSubLevel (plain (parameterValues.freqSub));
    frequencyEngine.setOvertoneLevel (plain (parameterValues.freqOvertone));
    return sweepRuns;
}

void VeloraDozororizProcessor::pushEntrainmentParameters (bool enabled) noexcept
{
    entrainmentEngine.setEnabled (enabled);

    auto& beats = entrainmentEngine.beats;
    beats.setCarrier (plain (parameterValues.entCarrier));
    beats.setMode (choiceIndex (parameterValues.entMode));
    beats.setSwapEars (isOn (parameterValues.entSwapEars));
    beats.setGain (plain (parameterValues.entGain));

    const auto brainwave = choiceIndex (parameterValues.entBrainwave);
    beats.setBeat (juce::isPositiveAndBelow (brainwave, (int) brainwaveBeatsHz.size())
                       ? brainwaveBeatsHz[(size_t) brainwave]
                       : plain (parameterValues.entBeat));

    entrainmentEngine.nature.setType (choiceIndex (parameterValues.entNature));
    entrainmentEngine.nature.setGain (plain (parameterValues.entNatureGain));
}

float VeloraDozororizProcessor::render (float* left, float* right, int numSamples, float blockGain) noexcept
{
    reverb.decay = juce::jlimit (0.0f, 1.0f, plain (parameterValues.reverbDecay));
    reverb.damping = juce::jlimit (0.0f, 1.0f, plain (parameterValues.reverbDamp));
    reverb.width = juce::jlimit (0.0f, 1.0f, plain (parameterValues.reverbWidth));
    reverb.mix = 1.0f; // the reverb returns its wet signal alone; the mix parameter sets the return's level

    const MixLevels levels { plain (parameterValues.resReverbSend),
                             plain (parameterValues.freqReverbSend),
                             plain (parameterValues.entReverbSend),
                             plain (parameterValues.reverbMix),
                             blockGain };

    auto sumOfSquares = 0.0f;
    for (int start = 0; start < numSamples; start += chunkSamples)
    {
        const auto length = std::min (chunkSamples, numSamples - start);
        renderChunk (left + start, right != nullptr ? right + start : nullptr, length, levels, sumOfSquares);
    }
    return sumOfSquares;
}

void VeloraDozororizProcessor::renderChunk (
    float* left, float* right, int numSamples, const MixLevels& levels, float& sumOfSquares) noexcept
{
    auto& s = scratch;
    for (auto* signal : { &s.resonatorLeft,
                          &s.resonatorRight,
                          &s.toneLeft,
                          &s.toneRight,
                          &s.entrainmentLeft,
                          &s.entrainmentRight,
                          &s.sendLeft,
                          &s.sendRight })
        std::fill_n (signal->begin(), numSamples, 0.0f);

    resonatorEngine.process (s.resonatorLeft.data(), s.resonatorRight.data(), numSamples);
    frequencyEngine.process (s.toneLeft.data(), s.toneRight.data(), numSamples);
    entrainmentEngine.process (s.entrainmentLeft.data(), s.entrainmentRight.data(), numSamples);

    // Plain copies rather than a structured binding: the lambda below captures them.
    const auto resonatorSend = levels.resonatorSend;
    const auto toneSend = levels.toneSend;
    const auto entrainmentSend = levels.entrainmentSend;
    const auto returnLevel = levels.returnLevel;
    const auto blockGain = levels.blockGain;

    // The dry sum waits in the tone scratch until the reverb has run.
    const auto mixSample = [&] (size_t i, float gR, float gF, float gE) {
        s.sendLeft[i] = gR * s.resonatorLeft[i] * resonatorSend + gF * s.toneLeft[i] * toneSend
                        + gE * s.entrainmentLeft[i] * entrainmentSend;
        s.sendRight[i] = gR * s.resonatorRight[i] * resonatorSend + gF * s.toneRight[i] * toneSend
                         + gE * s.entrainmentRight[i] * entrainmentSend;

        s.toneLeft[i] = gR * s.resonatorLeft[i] + gF * s.toneLeft[i] + gE * s.entrainmentLeft[i];
        s.toneRight[i] = gR * s.resonatorRight[i] + gF * s.toneRight[i] + gE * s.entrainmentRight[i];
    };

    if (resonatorFade.isSmoothing() || frequencyFade.isSmoothing() || entrainmentFade.isSmoothing())
    {
        for (size_t i = 0; i < (size_t) numSamples; ++i)
            mixSample (i, resonatorFade.getNextValue(), frequencyFade.getNextValue(), entrainmentFade.getNextValue());
    }
    else
    {
        // No fade moving: the same gains for the whole chunk, and a loop the compiler vectorises.
        const auto gR = resonatorFade.getTargetValue(); // what getNextValue() returns while no fade moves
        const auto gF = frequencyFade.getTargetValue();
        const auto gE = entrainmentFade.getTargetValue();

        for (size_t i = 0; i < (size_t) numSamples; ++i)
            mixSample (i, gR, gF, gE);
    }

    reverb.process (s.sendLeft.data(), s.sendRight.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto outLeft = (s.toneLeft[(size_t) i] + s.sendLeft[(size_t) i] * returnLevel) * blockGain;
        const auto outRight = (s.toneRight[(size_t) i] + s.sendRight[(size_t) i] * returnLevel) * blockGain;
        sumOfSquares += outLeft * outLeft + outRight * outRight;

        if (right != nullptr)
        {
            left[i] = outLeft;
            right[i] = outRight;
        }
        else
        {
            left[i] = 0.5f * (outLeft + outRight); // one channel carries both sides: the exact downmix
        }
    }
}

void VeloraDozororizProcessor::applySweepFrequency (float hz) noexcept
{
    // The generator sounds the sweep whatever the frequency, even at 0 Hz where setFrequency alone would mute it.
    frequencyEngine.setFrequency (hz);
    frequencyEngine.hasFrequency = true;
    frequencyEngine.enabled = true;
    frequencyEngine.oscillators[0].active = true;
}

void VeloraDozororizProcessor::publishReadouts() noexcept
{
    sessionReadout.store ({ session.getSecondsRemaining(), session.isFinished() }, std::memory_order_relaxed);

    const auto& beats = entrainmentEngine.beats;
    const auto carrier = beats.getCarrier();
    const auto beatHz = beats.getBeat();
    const auto shifted = carrier + beatHz;
    earFrequencies.store (beats.getSwapEars() ? EarFrequencies { shifted, carrier }
                                              : EarFrequencies { carrier, shifted },
                          std::memory_order_relaxed);
}

void VeloraDozororizProcessor::queue (const ProcessorCommand& command)
{
    // A full queue (hundreds of clicks while the host is not processing) drops the newest command.
    commands.push (command);
}

void VeloraDozororizProcessor::strikeResonator (float velocity)
{
    queue ({ ProcessorCommand::Type::strikeResonator, velocity });
}

void VeloraDozororizProcessor::stopResonator()
{
    queue ({ ProcessorCommand::Type::stopResonator });
}

void VeloraDozororizProcessor::stopAllSources()
{
    for (const auto* id : { Ids::resEnabled, Ids::freqEnabled, Ids::entEnabled })
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (0.0f);

    queue ({ ProcessorCommand::Type::stopAllSources });
}

void VeloraDozororizProcessor::startSession()
{
    const auto lengthSeconds = plain (parameterValues.sessionTime);
    if (lengthSeconds > 0.0f)
        queue ({ ProcessorCommand::Type::startSession, lengthSeconds });
}

void VeloraDozororizProcessor::stopSession()
{
    queue ({ ProcessorCommand::Type::stopSession });
}

void VeloraDozororizProcessor::startSweep (float startHz, float endHz, float seconds, bool loop)
{
    queue ({ ProcessorCommand::Type::startSweep, startHz, endHz, seconds, loop });
}

void VeloraDozororizProcessor::stopSweep()
{
    queue ({ ProcessorCommand::Type::stopSweep });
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
    return new VeloraDozororizEditor (*this);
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
    if (const auto xml = parseStateBlock (data, sizeInBytes))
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
        auto value = parameter->convertFrom0to1 (parameter->getDefaultValue());
        if (element->hasAttribute (valueAttribute))
        {
            const auto stored = element->getDoubleAttribute (valueAttribute);
            if (std::isfinite (stored))
                value = onParameterGrid (*parameter, stored);
        }

        merged.getChildWithProperty (idAttribute, id).setProperty (valueAttribute, value, nullptr);
    }

    apvts.replaceState (merged);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeloraDozororizProcessor();
}
