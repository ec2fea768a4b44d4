/*
 * Checks how the processor saves and restores its parameter state as a binary block, and reports
 * its fixed identity and fade ramps. Each test builds fresh processors, writes or hand-builds a
 * block, and compares raw parameter values before and after. The helpers save, restore and read
 * raw values, and blockFromXmlText builds arbitrary blocks. With them the tests feed the restore
 * path malformed, partial, foreign, non-finite, off-grid and non-UTF-8 input. A final group checks
 * the isWellFormedUtf8 helper directly on byte sequences.
 */
#include <gtest/gtest.h>

#include "engine/StateBlock.h"
#include "engine/VeloraDozororizProcessor.h"

#include "../common/TestSignals.h"

using velora::testing::setPlainValue;

namespace
{
// Reads the parameter's current value as stored in the tree's atomic, in its plain units.
float raw (VeloraDozororizProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// Captures the processor's state exactly as a host would request it.
juce::MemoryBlock save (VeloraDozororizProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The size is narrowed to int because setStateInformation takes an int length.
void restore (VeloraDozororizProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// A state block as the framework writes one: magic, length, the XML text, a zero byte.
juce::MemoryBlock blockFromXmlText (const juce::String& xmlText)
{
    // The second constructor argument false makes the stream overwrite the block from its start
    // rather than append.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeInt writes little-endian, so the block's first four bytes hold this word in reverse
    // byte order, as the layout test checks.
    out.writeInt (0x21324356);
    // The length word counts only the text's UTF-8 bytes, not the trailing zero, so callers can
    // pass any text and get a consistent header.
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}

// Collects values in getParameters() order, skipping anything that is not a ranged parameter, so
// two processors compare index by index.
std::vector<float> allRawValues (VeloraDozororizProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (raw (processor, ranged->getParameterID().toRawUTF8()));
    return values;
}

// Moves every parameter away from its default, so that "unchanged" can be told apart from "reset".
void setNonDefaultValues (VeloraDozororizProcessor& processor)
{
    // Defaults below 0.5 go to 0.9 and the rest to 0.1, so every normalised value ends up at least
    // 0.4 from its default.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
}
} // namespace

TEST (ProcessorState, BlockLayoutHoldsEveryParameterUnderParameters)
{
    VeloraDozororizProcessor processor;
    const auto block = save (processor);
    // The block size is 8 header bytes, the text, and one zero byte, which is why the checks below
    // subtract 9.
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Greater than 9 means there is at least one byte of text after the header and terminator.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length word must equal the text length alone: total size minus the 8 header bytes and
    // the final zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    // The saved text is expected on a single line, with no newlines between elements.
    EXPECT_FALSE (text.containsChar ('\n'));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    // One PARAM child per parameter of the processor.
    EXPECT_EQ (xml->getNumChildElements(), 34);

    for (const auto* element : xml->getChildIterator())
    {
        EXPECT_EQ (element->getTagName(), "PARAM");
        // Only id and value are written for each element.
        EXPECT_EQ (element->getNumAttributes(), 2);
        const auto id = element->getStringAttribute ("id");
        SCOPED_TRACE (id);
        EXPECT_FLOAT_EQ ((float) element->getDoubleAttribute ("value"), raw (processor, id.toRawUTF8()));
    }
}

TEST (ProcessorState, RoundTripBetweenTwoInstances)
{
    VeloraDozororizProcessor source, target;
    setNonDefaultValues (source);
    setPlainValue (source.apvts, "resRootFreq", 136.1f);
    setPlainValue (source.apvts, "entNature", 25.0f);

    restore (target, save (source));
    EXPECT_EQ (allRawValues (target), allRawValues (source));
}

TEST (ProcessorState, MalformedBlocksChangeNothing)
{
    // A default processor's block serves as the template that each bad case below damages in one
    // place.
    const auto valid = [] {
        VeloraDozororizProcessor defaults;
        return save (defaults);
    }();

    struct BadBlock
    {
        const char* what;
        juce::MemoryBlock block;
    };
    std::vector<BadBlock> badBlocks;
    // Header only: magic and length word but no text.
    badBlocks.push_back ({ "eight bytes", juce::MemoryBlock (valid.getData(), 8) });
    badBlocks.push_back ({ "empty", juce::MemoryBlock() });
    {
        auto wrongMagic = valid;
        // Changing only the first byte is enough to break the magic word.
        static_cast<char*> (wrongMagic.getData())[0] = 0x57;
        badBlocks.push_back ({ "wrong magic", wrongMagic });
    }
    // Zero, minus one and the most negative int must all be rejected, the last also guarding
    // against the length overflowing when combined with the header size.
    for (const int length : { 0, -1, std::numeric_limits<int>::min() })
    {
        auto badLength = valid;
        // Overwrites the four-byte length word at offset 4 in place, leaving the magic and the
        // text intact.
        badLength.copyFrom (&length, 4, 4);
        badBlocks.push_back ({ "length word not positive", badLength });
    }
    badBlocks.push_back ({ "not XML", blockFromXmlText ("Parameters value=1") });
    badBlocks.push_back ({ "unclosed XML", blockFromXmlText (R"(<Parameters><PARAM id="masterGain" value="0.1"/>)") });
    // Well-formed XML whose root is not Parameters must also be refused as a whole.
    badBlocks.push_back ({ "other root", blockFromXmlText (R"(<State><PARAM id="masterGain" value="0.1"/></State>)") });

    for (const auto& bad : badBlocks)
    {
        SCOPED_TRACE (bad.what);
        VeloraDozororizProcessor processor;
        // Non-default values make a restore that reset parameters distinguishable from one that
        // left them alone.
        setNonDefaultValues (processor);
        const auto before = allRawValues (processor);
        restore (processor, bad.block);
        EXPECT_EQ (allRawValues (processor), before);
    }
}

TEST (ProcessorState, PartialBlockChangesOnlyWhatItNames)
{
    VeloraDozororizProcessor processor;
    setNonDefaultValues (processor);
    auto expected = allRawValues (processor);

    // The lowercase root is accepted, so the root tag is matched without regard to case.
    restore (
        processor,
        blockFromXmlText (R"(<parameters><PARAM id="masterGain" value="0.25"/><PARAM id="resGain"/></parameters>)"));

    // The indices assume getParameters() lists masterGain first and resGain third.
    expected[0] = 0.25f; // masterGain
    // A named parameter without a value attribute is reset to its default rather than left as it
    // was.
    expected[2] = 0.8f;  // resGain: named without a value, so its default
    const auto restored = allRawValues (processor);
    ASSERT_EQ (restored.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (restored[i], expected[i], 1.0e-6f) << "parameter " << i;
}

TEST (ProcessorState, NonFiniteValuesNeverReachAParameter)
{
    // Each spelling either parses to NaN or infinity or overflows a double, for example 1e999.
    for (const auto* value : { "nan", "NaN", "inf", "-inf", "1e999" })
    {
        SCOPED_TRACE (value);
        VeloraDozororizProcessor processor;
        // Starts away from the default so the check below proves the restore reset the parameter
        // rather than ignoring it.
        setPlainValue (processor.apvts, "freqHz", 100.0f);
        restore (processor,
                 blockFromXmlText (juce::String (R"(<Parameters><PARAM id="freqHz" value=")") + value
                                   + R"("/></Parameters>)"));
        EXPECT_TRUE (std::isfinite (raw (processor, "freqHz")));
        EXPECT_FLOAT_EQ (raw (processor, "freqHz"), 528.0f); // treated as a missing value: the default
    }
}

TEST (ProcessorState, RestoredValuesLandOnTheirGridLiveAndInTheNextSave)
{
    // One parameter of each kind, with the value a host reads after the restore worked out by hand from its range:
    // clamped to the ends, then the nearest step (a switch becomes 0 or 1, a choice a whole index).
    struct GridCase
    {
        const char* id;
        const char* storedText;
        float expected;
        float other; // another value the parameter may hold before the restore
    };
    // Worked examples: 136.104 Hz snaps to the 0.01 Hz step 136.1, 100 s lies nearer 90 than 120
    // on the 30 s grid, and 0.6 rounds the switch to on while 0.3 rounds it to off.
    constexpr GridCase cases[] {
        { "resRootFreq", "-5", 0.0f, 432.0f }, // skewed frequency, steps of 0.01 Hz
        { "resRootFreq", "20000", 12000.0f, 432.0f },
        { "resRootFreq", "1e300", 12000.0f, 432.0f },
        { "resRootFreq", "136.104", 136.1f, 432.0f },
        { "sessionTime", "-100", 0.0f, 600.0f }, // steps of 30 seconds
        { "sessionTime", "5000", 3600.0f, 600.0f },
        { "sessionTime", "100", 90.0f, 600.0f },
        { "resEnabled", "-2", 0.0f, 1.0f }, // switch
        { "resEnabled", "3", 1.0f, 0.0f },
        { "resEnabled", "0.6", 1.0f, 0.0f },
        { "resEnabled", "0.3", 0.0f, 1.0f },
        { "entBrainwave", "-3", 0.0f, 2.0f }, // choice of six
        { "entBrainwave", "9", 5.0f, 2.0f },
        { "entBrainwave", "3.4", 3.0f, 2.0f },
        { "resSustainTime", "-1", 0.0f, 60.0f }, // skewed time, whole seconds
        { "resSustainTime", "4000", 1800.0f, 60.0f },
        { "resSustainTime", "12.4", 12.0f, 60.0f },
    };

    for (const auto& c : cases)
    {
        // Each case runs twice: once starting from the expected value, so an unchanged parameter
        // still comes out right, and once from another value, so the restore really moves it.
        for (const auto heldBefore : { c.expected, c.other })
        {
            SCOPED_TRACE (juce::String (c.id) + " = " + c.storedText + " onto " + juce::String (heldBefore));
            VeloraDozororizProcessor processor;
            setPlainValue (processor.apvts, c.id, heldBefore);
            ASSERT_FLOAT_EQ (raw (processor, c.id), heldBefore);

            restore (processor,
                     blockFromXmlText (juce::String (R"(<Parameters><PARAM id=")") + c.id + R"(" value=")"
                                       + c.storedText + R"("/></Parameters>)"));
            EXPECT_FLOAT_EQ (raw (processor, c.id), c.expected);

            // The next save must carry the snapped value, not the text that was stored.
            const auto block = save (processor);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            ASSERT_NE (xml, nullptr);
            const auto* saved = xml->getChildByAttribute ("id", c.id);
            ASSERT_NE (saved, nullptr);
            EXPECT_FLOAT_EQ ((float) saved->getDoubleAttribute ("value"), c.expected);
        }
    }
}

TEST (ProcessorState, ForeignContentDoesNotSurviveIntoTheNextSave)
{
    VeloraDozororizProcessor processor;
    // Unknown root attributes, unknown ids and non-parameter elements must be skipped while known
    // parameters still load.
    restore (processor,
             blockFromXmlText (R"(<PARAMETERS extra="1"><PARAM id="noSuchParameter" value="3"/>)"
                               R"(<Editor width="900"/><PARAM id="reverbMix" value="0.5"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ (raw (processor, "reverbMix"), 0.5f);

    const auto block = save (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The next save is rebuilt from the parameters alone, with none of the foreign content kept.
    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    EXPECT_EQ (xml->getNumChildElements(), 34);
    EXPECT_EQ (xml->getChildByName ("Editor"), nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "noSuchParameter"), nullptr);
}

TEST (ProcessorState, FirstElementForAnIdWins)
{
    VeloraDozororizProcessor processor;
    // Two elements name the same id, and only the first may take effect.
    restore (processor,
             blockFromXmlText (R"(<Parameters><PARAM id="reverbMix" value="0.1"/>)"
                               R"(<PARAM id="reverbMix" value="0.9"/></Parameters>)"));
    EXPECT_FLOAT_EQ (raw (processor, "reverbMix"), 0.1f);
}

TEST (ProcessorIdentity, ReportsOneUnnamedProgramTailAndMidi)
{
    VeloraDozororizProcessor processor;
    EXPECT_EQ (processor.getName(), "Velora DOZORORIZ");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.getProgramName (17).isEmpty());
    // There is only one program, so a request for any other index leaves the current one at 0.
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorPrepare, FadesRampOverHalfASecondFromSilence)
{
    struct RampCase
    {
        double sampleRate;
        int rampSamples;
    };
    // Each ramp lasts half the sample rate in samples, for example 48000 Hz gives 24000 steps.
    constexpr RampCase cases[] { { 44100.0, 22050 }, { 48000.0, 24000 }, { 96000.0, 48000 }, { 22050.0, 11025 } };

    VeloraDozororizProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        // One processor is prepared again at each rate, so a fade must be reset on every prepare,
        // not only on the first.
        processor.prepareToPlay (c.sampleRate, 512);

        for (const auto* fade :
             { &processor.getResonatorFade(), &processor.getFrequencyFade(), &processor.getEntrainmentFade() })
        {
            auto stepped = *fade; // step a copy: the processor's own fade stays as prepared
            EXPECT_FLOAT_EQ (stepped.getCurrentValue(), 0.0f);
            EXPECT_FLOAT_EQ (stepped.getTargetValue(), 0.0f);
            EXPECT_FALSE (stepped.isSmoothing());

            stepped.setTargetValue (1.0f);
            int steps = 0;
            // The 10 extra steps only bound the loop so a ramp that never ends cannot hang the
            // test.
            while (stepped.isSmoothing() && steps < c.rampSamples + 10)
            {
                stepped.getNextValue();
                ++steps;
            }
            EXPECT_EQ (steps, c.rampSamples);
            EXPECT_FLOAT_EQ (stepped.getCurrentValue(), 1.0f);
        }
    }
}

TEST (ProcessorState, TextThatIsNotUtf8IsIgnoredWhole)
{
    // A damaged block like this once sent the XML parser past the end of its text.
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        const juce::String start (R"(<Parameters><PARAM id="masterGain" value="0.1"/><PARAM id="resGain" value=")");
        out.writeInt (0x21324356);
        // The length word covers the text, the 40 invalid bytes and the four closing characters,
        // so the header is consistent and only the encoding is at fault.
        out.writeInt ((int) start.getNumBytesAsUTF8() + 40 + 4);
        out << start;
        for (int i = 0; i < 40; ++i)
            out.writeByte ((char) 0xff);
        out << "\"/>>";
        out.writeByte (0);
    }

    VeloraDozororizProcessor processor;
    restore (processor, block);
    // Even the valid first element is not applied: masterGain stays at its default of 0.7 instead
    // of 0.1.
    EXPECT_FLOAT_EQ (raw (processor, "masterGain"), 0.7f);
}

TEST (ProcessorState, MarkupTheFrameworkNeverWritesIsIgnoredWhole)
{
    // A processing instruction among the elements once sent the XML parser into an endless loop.
    for (const auto* text :
         { R"(<Parameters><PARAM id="masterGain" value="0.1"/>x<?>y<PARAM id="resGain"/></Parameters>)",
           R"(<Parameters><!-- note --><PARAM id="masterGain" value="0.1"/></Parameters>)",
           R"(<?xml version="1.0"?><Parameters><?pi?><PARAM id="masterGain" value="0.1"/></Parameters>)" })
    {
        SCOPED_TRACE (text);
        VeloraDozororizProcessor processor;
        restore (processor, blockFromXmlText (text));
        // Each text is rejected whole, so masterGain keeps its default.
        EXPECT_FLOAT_EQ (raw (processor, "masterGain"), 0.7f);
    }

    VeloraDozororizProcessor processor; // the declaration the framework writes is fine
    restore (
        processor,
        blockFromXmlText (
            R"(<?xml version="1.0" encoding="UTF-8"?><Parameters><PARAM id="masterGain" value="0.1"/></Parameters>)"));
    EXPECT_FLOAT_EQ (raw (processor, "masterGain"), 0.1f);
}

TEST (StateBlock, WellFormedUtf8)
{
    struct Utf8Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        bool wellFormed;
    };
    // Covers valid one-, three- and four-byte sequences, then a lone continuation byte, a byte
    // that never starts a sequence, a sequence cut short, and a lead byte followed by ASCII
    // instead of a continuation.
    const std::vector<Utf8Case> cases {
        { "ASCII", { 'a', 'b' }, true },
        { "em dash", { 0xe2, 0x80, 0x94 }, true },
        { "four bytes", { 0xf0, 0x9f, 0x8e, 0xb5 }, true },
        { "stray continuation", { 0x80 }, false },
        { "0xff", { 0xff }, false },
        { "truncated", { 0xe2, 0x80 }, false },
        { "lead then ASCII", { 0xc3, '<' }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << c.what;
}
