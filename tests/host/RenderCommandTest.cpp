/*
 * Tests the render command end to end through runRenderCommand, capturing both of its streams. The
 * fixture first puts a text file where the render's output goes, so that each test can tell
 * whether the command left it alone or replaced it with audio. One test runs a table of malformed
 * arguments, each after a valid --out and --seconds, and requires exit code 2, an error naming the
 * argument, the earlier file unchanged and nothing printed to the output stream. The other runs a
 * valid command and reads the result back as a WAV.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <juce_audio_formats/juce_audio_formats.h>

#include "RenderCommand.h"

namespace
{
// The outcome of one command: its exit code and the text it wrote to each stream.
struct RenderRun
{
    int exitCode;
    std::string output, errors;
};

RenderRun render (const juce::StringArray& arguments)
{
    std::ostringstream output, errors;
    const auto exitCode = velora::host::runRenderCommand (arguments, output, errors);
    return { exitCode, output.str(), errors.str() };
}

// An earlier render that a mistyped command must leave as it is.
class RenderCommandWithEarlierOutput : public ::testing::Test
{
protected:
    // Asserted, so that no test starts without the earlier file whose survival it checks.
    void SetUp() override { ASSERT_TRUE (earlier.getFile().replaceWithText (earlierContent)); }

    juce::StringArray commandWith (const juce::StringArray& arguments) const
    {
        // 0.2 s keeps each render short: 9600 samples at the default rate of 48000 Hz.
        juce::StringArray command { "--out", earlier.getFile().getFullPathName(), "--seconds", "0.2" };
        command.addArray (arguments);
        return command;
    }

    static constexpr auto earlierContent = "an earlier render";
    // The file is deleted when the fixture is destroyed, so the test leaves nothing behind.
    juce::TemporaryFile earlier { ".wav" };
};
} // namespace

TEST_F (RenderCommandWithEarlierOutput, RefusesEachMalformedArgumentByNameAndWritesNothing)
{
    struct Malformed
    {
        juce::StringArray arguments; // after a valid --out and --seconds
        const char* messageHas;      // the offending argument, and the range where there is one
    };
    // Each expected text only has to appear somewhere in the errors; where a range is given, it is
    // the range of the loaded plug-in's parameter.
    const Malformed cases[] {
        // Parameter values: not a number, empty, not finite, out of range, not an item, not a switch position.
        { { "resRootFreq=abc" }, "resRootFreq=abc" },
        { { "resRootFreq=" }, "resRootFreq=" },
        { { "resRootFreq=432Hz" }, "resRootFreq=432Hz" },
        { { "resRootFreq= 432" }, "resRootFreq= 432" },
        { { "resRootFreq=nan" }, "resRootFreq=nan" },
        { { "resRootFreq=inf" }, "resRootFreq=inf" },
        { { "resRootFreq=1e999" }, "resRootFreq=1e999" },
        { { "resRootFreq=-1" }, "resRootFreq=-1: outside the parameter's range, 0 to 12000" },
        { { "resRootFreq=12000.5" }, "resRootFreq=12000.5: outside the parameter's range, 0 to 12000" },
        { { "sessionTime=3601" }, "sessionTime=3601: outside the parameter's range, 0 to 3600" },
        { { "masterGain=1.01" }, "masterGain=1.01: outside the parameter's range, 0 to 1" },
        { { "resInstrument=9" },
          "resInstrument=9: a choice is the index of one of its items, a whole number from 0 to 6" },
        { { "resInstrument=7" }, "resInstrument=7" },
        { { "resInstrument=-1" }, "resInstrument=-1" },
        { { "entNature=2.5" },
          "entNature=2.5: a choice is the index of one of its items, a whole number from 0 to 25" },
        { { "resEnabled=0.5" }, "resEnabled=0.5: a switch is 0 (off) or 1 (on)" },
        { { "resEnabled=2" }, "resEnabled=2" },
        { { "bogus=3" }, "not understood: bogus=3" },
        // Notes: a time that is not a number or is negative, a velocity that is not a whole number from 1 to 127.
        { { "--note", "abc" }, "--note \"abc\": the time" },
        { { "--note", "" }, "--note \"\": the time" },
        { { "--note", "-1" }, "--note \"-1\": the time" },
        { { "--note", ":100" }, "--note \":100\": the time" },
        { { "--note", "1:xyz" }, "--note \"1:xyz\": the velocity must be a whole number from 1 to 127" },
        { { "--note", "1:" }, "--note \"1:\": the velocity" },
        { { "--note", "1:200" }, "--note \"1:200\": the velocity" },
        { { "--note", "1:0" }, "--note \"1:0\": the velocity" },
        { { "--note", "1:64.5" }, "--note \"1:64.5\": the velocity" },
        { { "--note" }, "--note needs a value" },
        // The render's own settings.
        { { "--seconds", "abc" }, "--seconds \"abc\"" },
        { { "--seconds", "" }, "--seconds \"\"" },
        { { "--seconds", "0" }, "--seconds \"0\"" },
        { { "--seconds", "nan" }, "--seconds \"nan\"" },
        { { "--rate", "fast" }, "--rate \"fast\": must be a sample rate from 8000 to 384000 Hz" },
        { { "--rate", "1000" }, "--rate \"1000\"" },
        { { "--block", "big" }, "--block \"big\"" },
        { { "--block", "12.5" }, "--block \"12.5\": must be a whole number of samples" },
        { { "--block", "0" }, "--block \"0\"" },
        { { "--block" }, "--block needs a value" },
        { { "--out", "" }, "--out \"\": needs a file name" },
        { { "--out", "." }, "--out \".\": is a folder" },
        { { "--out", "no-such-folder/x.wav" }, "--out \"no-such-folder/x.wav\": its folder does not exist" },
        // A malformed argument after valid ones still stops the whole command.
        { { "resEnabled=1", "--note", "0:100", "freqHz=abc" }, "freqHz=abc" },
    };

    for (const auto& malformed : cases)
    {
        SCOPED_TRACE (malformed.arguments.joinIntoString (" "));
        const auto run = render (commandWith (malformed.arguments));
        EXPECT_EQ (run.exitCode, 2);
        // A substring match, since the message may go on and the usage text follows errors found
        // while reading the arguments.
        EXPECT_NE (run.errors.find (malformed.messageHas), std::string::npos) << run.errors;
        // This holds both for errors in reading the arguments, which return before the plug-in is
        // loaded, and for bad parameter values, which are refused after loading but before
        // rendering.
        EXPECT_EQ (earlier.getFile().loadFileAsString(), earlierContent) << "the earlier output was changed";
        // Only a completed render prints to the output stream.
        EXPECT_EQ (run.output, "");
    }
}

// A note time without a velocity is accepted as well as one with it, and parameter values at the
// very ends of their ranges pass.
TEST_F (RenderCommandWithEarlierOutput, AValidCommandReplacesTheOutputWithTheRender)
{
    // The README's example, with values at the ends of their ranges and between two steps, which are all accepted.
    const auto run = render (commandWith ({ "resEnabled=1",
                                            "resInstrument=0",
                                            "resRootFreq=110",
                                            "--note",
                                            "0:100",
                                            "--note",
                                            "0.1",
                                            "sessionTime=3600",
                                            "freqHz3=12000",
                                            "freqHz2=0",
                                            "entBeat=7.83" }));
    // Asserted because the file cannot be read after a refusal; the errors stream shows why.
    ASSERT_EQ (run.exitCode, 0) << run.errors;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (earlier.getFile()));
    ASSERT_NE (reader, nullptr) << "the output is not a WAV file";
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    // 0.2 s at the default 48000 Hz is exactly 9600 samples, so the rounding in runRenderCommand
    // has nothing to change.
    EXPECT_EQ (reader->lengthInSamples, 9600);

    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    // Both reader channels are read into the two channels of the buffer, starting at the first
    // sample.
    ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, true));
    // The note-on at time 0 must be clearly audible in the left channel within the 0.2 s rendered.
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.01f) << "the struck bowl does not sound";
}
