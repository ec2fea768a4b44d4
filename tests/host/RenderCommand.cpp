/*
 * Implements the render mode: every argument is read and checked first, then the bundle is loaded,
 * the parameter values are checked against the plug-in's own parameters and set, and the audio is
 * rendered block by block into one stereo buffer that is written to a WAV file. Each refusal
 * returns before the file is touched: exit code 2 for a malformed argument or value, 1 when
 * loading or writing fails. Each note becomes a note-on (MIDI channel 1, note 60) in the block
 * holding its sample position. The peak and RMS of each channel are printed only after the file is
 * written.
 */
#include "RenderCommand.h"

#include <iostream>

#include <juce_audio_formats/juce_audio_formats.h>

#include "PluginHost.h"
#include "RenderArguments.h"

namespace velora::host
{
namespace
{
    /** Writes a 32-bit float WAV file beside the target first and moves it over the target once complete, so that a
        failed write leaves an earlier file whole. */
    bool writeWaveFile (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // The temporary file lies beside the target so that it can be moved over it; on any early
        // return it is deleted and the target stays as it was.
        juce::TemporaryFile written (target);
        {
            // The inner scope destroys the writer and its stream, flushing the file, before the
            // move below.
            std::unique_ptr<juce::OutputStream> stream = written.getFile().createOutputStream();
            if (stream == nullptr)
                return false;
            // If creating the writer fails, the unique_ptr still owns the stream and frees it on
            // return, which is why it is released only after this succeeds.
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
            if (writer == nullptr)
                return false;
            stream.release(); // the writer owns the stream now
            if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
                return false;
        }
        return written.overwriteTargetFileWithTemporary();
    }
} // namespace

std::string renderUsage()
{
    return "velora_host render [--out FILE.wav] [--seconds S] [--rate HZ] [--block N] [--bundle PATH.vst3]\n"
           "                   [--note TIME_SECONDS[:VELOCITY]]... [parameterId=plainValue]...\n"
           "  Loads the VST 3 bundle, sets the parameters (choices and switches by index), sends the notes,\n"
           "  renders S seconds of stereo to a 32-bit float WAV file and prints each channel's peak and RMS.\n"
           "  A malformed or out-of-range argument is refused by name (exit code 2) and nothing is written.\n"
           "  Example: velora_host render --out bowl.wav --seconds 8 resEnabled=1 resInstrument=0 --note 0:100\n";
}

int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& errors)
{
    // Every argument is checked before anything is rendered or written: a mistyped command leaves an earlier render
    // where it is.
    RenderSettings settings;
    if (const auto error = readRenderArguments (arguments, settings))
    {
        errors << *error << "\n" << renderUsage();
        return 2;
    }

    if (settings.bundle.has_value())
        setBundleUnderTest (*settings.bundle);
    juce::String loadError;
    auto plugin = loadPlugin (loadError);
    if (plugin == nullptr)
    {
        errors << "cannot load the plug-in: " << loadError << "\n";
        return 1;
    }

    const auto& parameters = plugin->getParameters();
    if (const auto error = checkParameterValues (settings, parameters))
    {
        errors << *error << "\n";
        return 2;
    }
    for (const auto& value : settings.parameterValues)
        setPlainValue (*parameters[value.hostIndex], value.plainValue);

    plugin->setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    plugin->prepareToPlay (settings.sampleRate, settings.blockSize);

    // For example, 0.2 s at 48000 Hz is 9600 samples: 18 full blocks of 512 and a last block of
    // 384.
    const auto totalSamples = (juce::int64) std::llround (settings.seconds * settings.sampleRate);
    juce::AudioBuffer<float> rendered (2, (int) totalSamples);
    juce::AudioBuffer<float> block (2, settings.blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 start = 0; start < totalSamples; start += settings.blockSize)
    {
        // The last block is shortened to what remains, so the render ends exactly at totalSamples.
        const auto length = (int) std::min<juce::int64> (settings.blockSize, totalSamples - start);
        // The storage is kept when the buffer shrinks for the last block, and the clear below
        // makes it silent input for the plug-in.
        block.setSize (2, length, false, false, true);
        block.clear();
        midi.clear();

        for (const auto& note : settings.notes)
        {
            // A note at 0.1 s and 48000 Hz falls on sample 4800, in the block starting at 4608, at
            // offset 192. Each note lies in exactly one block, so it is sent once, and one at or
            // beyond the end is never sent.
            const auto at = (juce::int64) std::llround (note.timeSeconds * settings.sampleRate);
            if (at >= start && at < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) note.velocity), (int) (at - start));
        }

        plugin->processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            rendered.copyFrom (channel, (int) start, block, channel, 0, length);
    }
    plugin->releaseResources();

    // Written only after the whole render, so a plug-in that cannot be loaded leaves the earlier
    // file as it was.
    if (! writeWaveFile (settings.output, rendered, settings.sampleRate))
    {
        errors << "cannot write " << settings.output.getFullPathName() << "\n";
        return 1;
    }

    out << "wrote " << settings.output.getFullPathName() << " (" << settings.seconds << " s at " << settings.sampleRate
        << " Hz)\n";
    for (int channel = 0; channel < 2; ++channel)
        out << (channel == 0 ? "left " : "right") << "  peak "
            << rendered.getMagnitude (channel, 0, rendered.getNumSamples()) << "  rms "
            << rendered.getRMSLevel (channel, 0, rendered.getNumSamples()) << "\n";
    return 0;
}
} // namespace velora::host
