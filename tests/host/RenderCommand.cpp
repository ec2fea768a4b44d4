#include "RenderCommand.h"

#include <iostream>

#include <juce_audio_formats/juce_audio_formats.h>

#include "../../source/engine/ParameterIds.h"
#include "PluginHost.h"

namespace velora::host
{
namespace
{
    struct Note
    {
        double timeSeconds;
        int velocity;
    };

    struct RenderSettings
    {
        juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("velora-render.wav") };
        double seconds = 5.0;
        double sampleRate = 48000.0;
        int blockSize = 512;
        std::vector<Note> notes;
        std::vector<std::pair<juce::String, double>> parameterValues;
    };

    int parameterIndex (const juce::String& id)
    {
        const auto& ids = ParameterIds::inHostOrder;
        for (size_t i = 0; i < ids.size(); ++i)
            if (id == ids[i])
                return (int) i;
        return -1;
    }

    bool parse (int argc, char** argv, RenderSettings& settings, juce::String& error)
    {
        for (int i = 0; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            const auto next = [&]() -> juce::String {
                return i + 1 < argc ? juce::String (argv[++i]) : juce::String();
            };

            if (arg == "--out")
                settings.output = juce::File::getCurrentWorkingDirectory().getChildFile (next());
            else if (arg == "--seconds")
                settings.seconds = next().getDoubleValue();
            else if (arg == "--rate")
                settings.sampleRate = next().getDoubleValue();
            else if (arg == "--block")
                settings.blockSize = next().getIntValue();
            else if (arg == "--bundle")
                setBundleUnderTest (juce::File::getCurrentWorkingDirectory().getChildFile (next()));
            else if (arg == "--note")
            {
                const auto note = next();
                const auto velocity =
                    note.containsChar (':') ? note.fromFirstOccurrenceOf (":", false, false).getIntValue() : 100;
                settings.notes.push_back ({ note.upToFirstOccurrenceOf (":", false, false).getDoubleValue(),
                                            juce::jlimit (1, 127, velocity) });
            }
            else if (arg.containsChar ('=') && parameterIndex (arg.upToFirstOccurrenceOf ("=", false, false)) >= 0)
                settings.parameterValues.emplace_back (arg.upToFirstOccurrenceOf ("=", false, false),
                                                       arg.fromFirstOccurrenceOf ("=", false, false).getDoubleValue());
            else
            {
                error = "not understood: " + arg;
                return false;
            }
        }

        if (settings.seconds <= 0.0 || settings.seconds > 3600.0 || settings.sampleRate < 8000.0
            || settings.sampleRate > 384000.0 || settings.blockSize < 1 || settings.blockSize > 65536)
        {
            error = "seconds, rate or block out of range";
            return false;
        }
        return true;
    }
} // namespace

std::string renderUsage()
{
    return "velora_host render [--out FILE.wav] [--seconds S] [--rate HZ] [--block N] [--bundle PATH.vst3]\n"
           "                   [--note TIME_SECONDS[:VELOCITY]]... [parameterId=plainValue]...\n"
           "  Loads the VST 3 bundle, sets the parameters (choices and switches by index), sends the notes,\n"
           "  renders S seconds of stereo to a 32-bit float WAV file and prints each channel's peak and RMS.\n"
           "  Example: velora_host render --out bowl.wav --seconds 8 resEnabled=1 resInstrument=0 --note 0:100\n";
}

int runRenderCommand (int argc, char** argv)
{
    RenderSettings settings;
    juce::String error;
    if (! parse (argc, argv, settings, error))
    {
        std::cerr << error << "\n" << renderUsage();
        return 2;
    }

    auto plugin = loadPlugin (error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load the plug-in: " << error << "\n";
        return 1;
    }

    const auto& parameters = plugin->getParameters();
    for (const auto& [id, value] : settings.parameterValues)
        setPlainValue (*parameters[parameterIndex (id)], value);

    plugin->setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    plugin->prepareToPlay (settings.sampleRate, settings.blockSize);

    const auto totalSamples = (juce::int64) std::llround (settings.seconds * settings.sampleRate);
    juce::AudioBuffer<float> rendered (2, (int) totalSamples);
    juce::AudioBuffer<float> block (2, settings.blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 start = 0; start < totalSamples; start += settings.blockSize)
    {
        const auto length = (int) std::min<juce::int64> (settings.blockSize, totalSamples - start);
        block.setSize (2, length, false, false, true);
        block.clear();
        midi.clear();

        for (const auto& note : settings.notes)
        {
            const auto at = (juce::int64) std::llround (note.timeSeconds * settings.sampleRate);
            if (at >= start && at < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) note.velocity), (int) (at - start));
        }

        plugin->processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            rendered.copyFrom (channel, (int) start, block, channel, 0, length);
    }
    plugin->releaseResources();

    settings.output.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = settings.output.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (stream != nullptr)
        writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), settings.sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
    {
        std::cerr << "cannot write " << settings.output.getFullPathName() << "\n";
        return 1;
    }
    stream.release(); // the writer owns the stream now
    writer->writeFromAudioSampleBuffer (rendered, 0, rendered.getNumSamples());
    writer.reset();

    std::cout << "wrote " << settings.output.getFullPathName() << " (" << settings.seconds << " s at "
              << settings.sampleRate << " Hz)\n";
    for (int channel = 0; channel < 2; ++channel)
        std::cout << (channel == 0 ? "left " : "right") << "  peak "
                  << rendered.getMagnitude (channel, 0, rendered.getNumSamples()) << "  rms "
                  << rendered.getRMSLevel (channel, 0, rendered.getNumSamples()) << "\n";
    return 0;
}
} // namespace velora::host
