/*
 * Drives the plug-in's editor through EditorTestAccess, which reaches its child components by
 * name. It checks layout, tab visibility, parameter attachments, colours and painting, then
 * commands and read-outs against a processor that runs blocks. The first fixture builds an editor
 * over an idle processor and snapshots every parameter's plain value before and after an action.
 * That proves only the intended parameter moved. The second fixture runs the processor through
 * ProcessorTestRig, because button commands take effect only when a block is processed. The editor
 * then shows what the processor published only after its timer callback runs.
 */
#include "EditorTestAccess.h"
#include "ProcessorTestRig.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
namespace Ids = velora::ParameterIds;
using Access = EditorTestAccess;

// One accent colour per tab, indexed by tab number, for the visualiser, the tab buttons, the
// underline and each tab's heading.
constexpr std::array<juce::uint32, 4> accents { 0xffff6b35, 0xff8b00ff, 0xff00d4ff, 0xffffaa00 };

// An editor over a processor that processes no blocks, so only parameter values and component
// state can be checked. The editor is declared after the processor, so it is destroyed first.
class EditorTest : public ::testing::Test
{
protected:
    VeloraDozororizProcessor processor;
    std::unique_ptr<VeloraDozororizEditor> editor = std::make_unique<VeloraDozororizEditor> (processor);

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
    // The plain, unnormalised value, read from the tree's atomic that the processor also reads.
    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }
    // Sets a parameter as host automation would, so the attached controls are expected to follow.
    void setPlain (const char* id, float value) { velora::testing::setPlainValue (processor.apvts, id, value); }

    // A snapshot of every parameter in host order, keyed by id, used for before-and-after
    // comparisons.
    std::map<juce::String, float> allPlainValues()
    {
        std::map<juce::String, float> values;
        for (const auto* id : Ids::inHostOrder)
            values[id] = plain (id);
        return values;
    }

    // Every parameter except `changed` still holds its value in `before`.
    void expectOnlyChanged (const std::map<juce::String, float>& before, const juce::String& changed)
    {
        // A snapshot with an unexpected id would make before.at throw rather than compare against
        // a default. Callers pass an empty string to require that no parameter changed at all.
        for (const auto& [id, value] : allPlainValues())
            if (id != changed)
            {
                EXPECT_EQ (value, before.at (id)) << id << " changed too";
            }
    }

    // Switches tabs as a user does, by clicking the tab's button, so the button's own handler
    // runs.
    void showTab (int tab) { click (Access::button (*editor, "tabButtons[" + juce::String (tab) + "]")); }
};

struct BoundsCase
{
    const char* name;
    int x, y, width, height;
};

// At 800 x 620.
constexpr BoundsCase boundsCases[] {
    { "visualizer", 12, 5, 120, 120 },
    { "tabButtons[0]", 0, 130, 200, 28 },
    { "tabButtons[1]", 200, 130, 200, 28 },
    { "tabButtons[2]", 400, 130, 200, 28 },
    { "tabButtons[3]", 600, 130, 200, 28 },
    { "masterKnob", 712, 502, 90, 110 },
    { "reverbDecayKnob", 532, 510, 76, 96 },
    { "reverbMixKnob", 614, 510, 76, 96 },
    { "reverbSendKnob", 450, 510, 76, 96 },
    { "resOnToggle", 720, 162, 65, 20 },
    { "freqOnToggle", 720, 162, 65, 20 },
    { "entOnToggle", 720, 162, 65, 20 },
    { "rootKnob", 20, 248, 90, 110 },
    { "resVolumeKnob", 116, 254, 76, 96 },
    { "sustainKnob", 198, 254, 76, 96 },
    { "instrumentCombo", 20, 188, 250, 28 },
    { "strikeButton", 276, 188, 80, 28 },
    { "resStopButton", 362, 188, 70, 28 },
    { "infiniteToggle", 280, 280, 110, 22 },
    { "freqKnob", 20, 268, 90, 110 },
    { "freq2Knob", 116, 274, 76, 96 },
    { "freq3Knob", 198, 274, 76, 96 },
    { "freqVolumeKnob", 280, 274, 76, 96 },
    { "subKnob", 372, 274, 76, 96 },
    { "overtoneKnob", 454, 274, 76, 96 },
    { "waveformCombo", 552, 188, 120, 26 },
    { "freqCategoryCombo", 20, 188, 170, 26 },
    { "freqPresetCombo", 196, 188, 350, 26 },
    { "freqDescriptionLabel", 20, 223, 760, 18 },
    { "carrierKnob", 20, 248, 90, 110 },
    { "beatKnob", 116, 254, 76, 96 },
    { "beatVolumeKnob", 198, 254, 76, 96 },
    { "natureVolumeKnob", 288, 364, 76, 96 },
    { "modeCombo", 20, 188, 150, 26 },
    { "brainwaveCombo", 178, 188, 200, 26 },
    { "natureCombo", 20, 378, 260, 26 },
    { "swapToggle", 420, 301, 130, 22 },
    { "leftFreqLabel", 420, 253, 140, 20 },
    { "rightFreqLabel", 420, 275, 140, 20 },
    { "presetCategoryCombo", 20, 188, 180, 26 },
    { "presetCombo", 208, 188, 340, 26 },
    { "breathCombo", 20, 253, 200, 26 },
    { "breathDepthKnob", 228, 239, 76, 96 },
    { "sessionKnob", 410, 253, 76, 96 },
    { "sessionStartButton", 496, 267, 65, 26 },
    { "sessionStopButton", 566, 267, 55, 26 },
    { "sessionRemainingLabel", 496, 299, 160, 20 },
    { "stopAllButton", 680, 188, 100, 26 },
    { "sweepFromKnob", 20, 368, 76, 96 },
    { "sweepToKnob", 102, 368, 76, 96 },
    { "sweepTimeKnob", 184, 368, 76, 96 },
    { "sweepButton", 276, 382, 70, 26 },
    { "sweepStopButton", 352, 382, 60, 26 },
    { "sweepLoopToggle", 418, 384, 90, 22 },
};
// The count pins the table to the editor's 54 children. Rows must follow the order in which the
// editor adds them, since they are compared by child index. Several rows share bounds, such as the
// three on/off toggles at 720,162 and each tab's first selector at 20,188. Only one of these is
// ever visible, because each tab hides the others' controls.
static_assert (std::size (boundsCases) == 54, "every child");

// Visible on every tab. Any other control must be visible only while the tab that lists it below
// is shown.
const std::set<juce::String> alwaysShown { "visualizer",    "tabButtons[0]",   "tabButtons[1]", "tabButtons[2]",
                                           "tabButtons[3]", "reverbDecayKnob", "reverbMixKnob", "masterKnob" };

// Indexed by tab number. reverbSendKnob is listed for tabs 0 to 2 only, so tab 3 hides it.
const std::array<std::set<juce::String>, 4> shownOnTab {
    std::set<juce::String> { "rootKnob",
                             "resVolumeKnob",
                             "sustainKnob",
                             "instrumentCombo",
                             "strikeButton",
                             "resStopButton",
                             "infiniteToggle",
                             "resOnToggle",
                             "reverbSendKnob" },
    std::set<juce::String> { "freqKnob",
                             "freq2Knob",
                             "freq3Knob",
                             "freqVolumeKnob",
                             "subKnob",
                             "overtoneKnob",
                             "waveformCombo",
                             "freqCategoryCombo",
                             "freqPresetCombo",
                             "freqDescriptionLabel",
                             "freqOnToggle",
                             "reverbSendKnob" },
    std::set<juce::String> { "carrierKnob",
                             "beatKnob",
                             "beatVolumeKnob",
                             "natureVolumeKnob",
                             "modeCombo",
                             "brainwaveCombo",
                             "natureCombo",
                             "swapToggle",
                             "leftFreqLabel",
                             "rightFreqLabel",
                             "entOnToggle",
                             "reverbSendKnob" },
    std::set<juce::String> { "presetCategoryCombo",
                             "presetCombo",
                             "breathCombo",
                             "breathDepthKnob",
                             "sessionKnob",
                             "sessionStartButton",
                             "sessionStopButton",
                             "sessionRemainingLabel",
                             "sweepFromKnob",
                             "sweepToKnob",
                             "sweepTimeKnob",
                             "sweepButton",
                             "sweepStopButton",
                             "sweepLoopToggle",
                             "stopAllButton" },
};

// Pairs a knob's child name with its parameter. Within each row the two values differ, so the
// second step is seen to move the knob away from the first.
struct KnobBinding
{
    const char* control;
    const char* id;
    float movedTo;     // set on the knob; a value on the parameter's grid
    float automatedTo; // set on the parameter
};

// Every parameter-attached knob except reverbSendKnob, whose parameter depends on the shown tab.
// The sweep knobs are absent too, since their set-up belongs to each editor.
constexpr KnobBinding knobBindings[] {
    { "masterKnob", Ids::masterGain, 0.33f, 0.9f },
    { "reverbDecayKnob", Ids::reverbDecay, 0.12f, 0.95f },
    { "reverbMixKnob", Ids::reverbMix, 0.44f, 0.05f },
    { "rootKnob", Ids::resRootFreq, 256.0f, 741.0f },
    { "resVolumeKnob", Ids::resGain, 0.31f, 0.55f },
    { "sustainKnob", Ids::resSustainTime, 90.0f, 600.0f },
    { "freqKnob", Ids::freqHz, 396.0f, 963.0f },
    { "freq2Knob", Ids::freqHz2, 174.0f, 285.0f },
    { "freq3Knob", Ids::freqHz3, 639.0f, 852.0f },
    { "freqVolumeKnob", Ids::freqGain, 0.21f, 0.77f },
    { "subKnob", Ids::freqSub, 0.4f, 0.65f },
    { "overtoneKnob", Ids::freqOvertone, 0.35f, 0.15f },
    { "carrierKnob", Ids::entCarrier, 150.0f, 300.0f },
    { "beatKnob", Ids::entBeat, 4.5f, 40.0f },
    { "beatVolumeKnob", Ids::entGain, 0.66f, 0.11f },
    { "natureVolumeKnob", Ids::entNatureGain, 0.25f, 0.85f },
    { "breathDepthKnob", Ids::breathDepth, 0.2f, 0.45f },
    { "sessionKnob", Ids::sessionTime, 900.0f, 2700.0f },
};

// The indices are zero-based choice indices; a combo box's item ids are one higher.
struct SelectorBinding
{
    const char* control;
    const char* id;
    int chosenIndex;
    int automatedIndex;
};

constexpr SelectorBinding selectorBindings[] {
    { "instrumentCombo", Ids::resInstrument, 3, 6 },
    { "waveformCombo", Ids::freqWaveform, 2, 1 },
    { "modeCombo", Ids::entMode, 1, 2 },
    { "brainwaveCombo", Ids::entBrainwave, 0, 4 },
    { "natureCombo", Ids::entNature, 17, 25 },
    { "breathCombo", Ids::breathPattern, 4, 5 },
};

struct ToggleBinding
{
    const char* control;
    const char* id;
};

// Each of these parameters must start off, since the toggle test asserts that before its first
// click.
constexpr ToggleBinding toggleBindings[] {
    { "resOnToggle", Ids::resEnabled },       { "freqOnToggle", Ids::freqEnabled }, { "entOnToggle", Ids::entEnabled },
    { "infiniteToggle", Ids::resInfSustain }, { "swapToggle", Ids::entSwapEars },
};

// The send parameters of tabs 0, 1 and 2, in tab order. The single reverbSendKnob is attached to
// the one at the shown tab's index.
constexpr std::array<const char*, 3> sendIds { Ids::resReverbSend, Ids::freqReverbSend, Ids::entReverbSend };

// Tolerance for a value that has been through the parameter's normalised range (float, skewed).
float tolerance (float value)
{
    // A relative term plus a small absolute one. For 741 Hz it allows 0.0741 + 0.00001. For a
    // value of 0 it still allows 0.00001 rather than demanding an exact match.
    return 1.0e-4f * std::abs (value) + 1.0e-5f;
}

juce::Image snapshot (juce::Component& c)
{
    // Paints the component with its children at scale 1, so image pixels match component
    // coordinates.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerancePerChannel)
{
    // Alpha is ignored. A tolerance of 0 demands the exact channel values.
    return std::abs (actual.getRed() - expected.getRed()) <= tolerancePerChannel
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerancePerChannel
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerancePerChannel;
}

// Pixels lit in a colour's proportions (text in that colour over black), as in the painter's test.
int pixelsShaped (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c)
{
    // Each channel is compared as a fraction of the brightest channel. A pixel counts when it has
    // c's proportions at any brightness, as anti-aliased text over black does. c needs a non-zero
    // channel, since cMax is a divisor.
    const auto cMax = (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // x is clipped to the image width, but rows are not clipped, so the area must lie within
        // the image vertically.
        for (int x = area.getX(); x < juce::jmin (area.getRight(), image.getWidth()); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const auto pMax = (float) juce::jmax (p.getRed(), p.getGreen(), p.getBlue());
            const auto near = [&] (juce::uint8 pc, juce::uint8 cc) {
                // For white, every channel must be within 0.08 of the pixel's brightest, so only
                // grey pixels count.
                return std::abs ((float) pc / pMax - (float) cc / cMax) < 0.08f;
            };
            // The pMax test comes first. Pixels with no channel at 60 or more are skipped, and a
            // black pixel never reaches the division by pMax.
            if (pMax >= 60.0f && near (p.getRed(), c.getRed()) && near (p.getGreen(), c.getGreen())
                && near (p.getBlue(), c.getBlue()))
                ++count;
        }
    }
    return count;
}
} // namespace

TEST_F (EditorTest, FixedWindowOf800By620)
{
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 620);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorTest, TheProcessorOpensThisEditor)
{
    // createEditor hands back a new editor that the caller owns, so the unique_ptr deletes it. The
    // fixture's editor exists alongside it meanwhile.
    std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditor());
    EXPECT_NE (dynamic_cast<VeloraDozororizEditor*> (opened.get()), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}

TEST_F (EditorTest, FiftyFourChildrenInTheirOrderAndPlaces)
{
    // Comparing with getChildComponent index by index checks the order in which the children were
    // added, not just their presence.
    const auto controls = Access::controlsInAddOrder (*editor);
    ASSERT_EQ (controls.size(), std::size (boundsCases));
    ASSERT_EQ (editor->getNumChildComponents(), 54);

    for (size_t i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (controls[i].name);
        EXPECT_EQ (editor->getChildComponent ((int) i), controls[i].component);
        EXPECT_STREQ (controls[i].name, boundsCases[i].name);
        const auto& b = boundsCases[i];
        EXPECT_EQ (controls[i].component->getBounds(), juce::Rectangle<int> (b.x, b.y, b.width, b.height));
    }
}

TEST_F (EditorTest, EachTabShowsItsControlsAndHidesTheOthers)
{
    // The constructor's tab first, then every tab by its button, then tab 0 again from another tab.
    for (const auto tab : { -1, 1, 2, 3, 0, 2, 2 })
    {
        // -1 means no click, which checks the tab the constructor shows. The final repeated 2
        // clicks the tab that is already shown, which must change nothing.
        if (tab >= 0)
            showTab (tab);
        const auto shown = tab < 0 ? 0 : tab;
        SCOPED_TRACE (shown);
        EXPECT_EQ (Access::currentTab (*editor), shown);

        for (const auto& c : Access::controlsInAddOrder (*editor))
        {
            SCOPED_TRACE (c.name);
            // A control must be visible exactly when it is always shown or listed for this tab. A
            // control left visible from an earlier tab fails too.
            const auto expected = alwaysShown.count (c.name) > 0 || shownOnTab[(size_t) shown].count (c.name) > 0;
            EXPECT_EQ (c.component->isVisible(), expected);
        }
    }
}

TEST_F (EditorTest, EveryKnobMovesItsParameterAndFollowsIt)
{
    for (const auto& b : knobBindings)
    {
        SCOPED_TRACE (b.control);
        auto& knob = Access::slider (*editor, b.control);

        const auto before = allPlainValues();
        // A synchronous notification lets the attachment write the parameter before setValue
        // returns, so it can be read at once.
        knob.setValue (b.movedTo, juce::sendNotificationSync);
        EXPECT_NEAR (plain (b.id), b.movedTo, tolerance (b.movedTo));
        expectOnlyChanged (before, b.id);

        // The reverse direction: a parameter change must reach the knob. The knob is read straight
        // after, so the update must arrive during this call, on the message thread that main sets
        // up.
        setPlain (b.id, b.automatedTo);
        EXPECT_NEAR (knob.getValue(), b.automatedTo, tolerance (b.automatedTo));
    }
}

TEST_F (EditorTest, EverySelectorChoosesItsParameterAndFollowsIt)
{
    for (const auto& b : selectorBindings)
    {
        SCOPED_TRACE (b.control);
        auto& selector = Access::comboBox (*editor, b.control);
        auto& choice = dynamic_cast<juce::AudioParameterChoice&> (parameter (b.id));
        // The selector must list exactly the parameter's choices, so index i on one means choice i
        // on the other.
        EXPECT_EQ (selector.getNumItems(), choice.choices.size());

        const auto before = allPlainValues();
        selector.setSelectedItemIndex (b.chosenIndex, juce::sendNotificationSync);
        EXPECT_EQ (choice.getIndex(), b.chosenIndex);
        expectOnlyChanged (before, b.id);

        // A plain value of n selects item id n + 1, since item ids start at 1.
        setPlain (b.id, (float) b.automatedIndex);
        EXPECT_EQ (selector.getSelectedId(), b.automatedIndex + 1);
    }
}

TEST_F (EditorTest, EveryToggleSwitchesItsParameterAndFollowsIt)
{
    for (const auto& b : toggleBindings)
    {
        SCOPED_TRACE (b.control);
        auto& toggle = Access::button (*editor, b.control);
        ASSERT_FALSE (toggle.getToggleState()); // every switch starts off

        const auto before = allPlainValues();
        click (toggle);
        // A click sets the boolean parameter's plain value to exactly 1.
        EXPECT_EQ (plain (b.id), 1.0f);
        expectOnlyChanged (before, b.id);

        setPlain (b.id, 0.0f);
        EXPECT_FALSE (toggle.getToggleState());
    }
}

TEST_F (EditorTest, ANewEditorShowsTheCurrentValues)
{
    // The editor is destroyed before the values change, so the new one can show them only by
    // reading the parameters when it is built.
    editor.reset();
    setPlain (Ids::entBrainwave, 4.0f);
    setPlain (Ids::resInstrument, 2.0f);
    setPlain (Ids::freqEnabled, 1.0f);
    setPlain (Ids::entCarrier, 136.1f);
    editor = std::make_unique<VeloraDozororizEditor> (processor);

    // Brainwave index 4 and instrument index 2 are the fifth and third items of the lists in
    // SelectorsStartAsTheirListsSay.
    EXPECT_EQ (Access::comboBox (*editor, "brainwaveCombo").getText(), "Gamma (30-100 Hz)");
    EXPECT_EQ (Access::comboBox (*editor, "instrumentCombo").getText(), "Gong");
    EXPECT_TRUE (Access::button (*editor, "freqOnToggle").getToggleState());
    EXPECT_NEAR (Access::slider (*editor, "carrierKnob").getValue(), 136.1, 1.0e-3);
}

TEST_F (EditorTest, SelectorsStartAsTheirListsSay)
{
    // Each list is given in order; the loop below also requires item ids to run 1, 2, 3 and so on.
    const std::pair<const char*, std::vector<const char*>> bound[] {
        { "instrumentCombo",
          { "Tibetan Bowl", "Crystal Bowl", "Gong", "Temple Bell", "Tuning Fork", "Drone/Pad", "Didgeridoo" } },
        { "waveformCombo", { "Sine", "Triangle", "Soft Square" } },
        { "modeCombo", { "Binaural", "Isochronic", "Monaural" } },
        { "brainwaveCombo",
          { "Delta (1-4 Hz)", "Theta (4-8 Hz)", "Alpha (8-12 Hz)", "Beta (12-30 Hz)", "Gamma (30-100 Hz)", "Custom" } },
        { "breathCombo", { "Off", "Relaxed (4-4)", "Deep (4-7-8)", "Energizing (2-2)", "Box (4-4-4-4)", "Custom" } },
    };

    for (const auto& [name, items] : bound)
    {
        SCOPED_TRACE (name);
        auto& selector = Access::comboBox (*editor, name);
        ASSERT_EQ (selector.getNumItems(), (int) items.size());
        for (int i = 0; i < selector.getNumItems(); ++i)
        {
            EXPECT_EQ (selector.getItemText (i), items[(size_t) i]);
            EXPECT_EQ (selector.getItemId (i), i + 1);
        }
    }

    auto& nature = Access::comboBox (*editor, "natureCombo");
    ASSERT_EQ (nature.getNumItems(), 26);
    EXPECT_EQ (nature.getItemText (0), "None");
    EXPECT_EQ (nature.getItemText (16), "Forest Day - Birds");
    EXPECT_EQ (nature.getItemText (25), "Cave Wind");

    // The parameters' defaults: Tibetan Bowl, Sine, Binaural, Alpha, None, Off.
    EXPECT_EQ (Access::comboBox (*editor, "brainwaveCombo").getSelectedId(), 3);
    for (const auto* name : { "instrumentCombo", "waveformCombo", "modeCombo", "natureCombo", "breathCombo" })
        EXPECT_EQ (Access::comboBox (*editor, name).getSelectedId(), 1) << name;

    // The browsing selectors start with nothing chosen, id 0 and no text. Both entry lists stay
    // empty until a category is chosen.
    for (const auto* name : { "freqCategoryCombo", "presetCategoryCombo", "freqPresetCombo", "presetCombo" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (Access::comboBox (*editor, name).getSelectedId(), 0);
        EXPECT_EQ (Access::comboBox (*editor, name).getText(), "");
    }
    EXPECT_EQ (Access::comboBox (*editor, "freqPresetCombo").getNumItems(), 0);
    EXPECT_EQ (Access::comboBox (*editor, "presetCombo").getNumItems(), 0);
}

TEST_F (EditorTest, KnobTextsAndTheSweepKnobsStartingPoint)
{
    // Own time texts from the start, the parameters' defaults being 0 s.
    EXPECT_EQ (Access::slider (*editor, "sustainKnob").getTextFromValue (0.0), "Natural");
    EXPECT_EQ (Access::slider (*editor, "sessionKnob").getTextFromValue (0.0), "Off");
    EXPECT_EQ (Access::slider (*editor, "sessionKnob").getTextFromValue (90.0), "1.5 min");
    EXPECT_EQ (Access::slider (*editor, "sustainKnob").getTextFromValue (90.0), "1:30");
    EXPECT_EQ (Access::slider (*editor, "sweepTimeKnob").getTextFromValue (90.0), "1:30");

    // Only the ending is checked, so the frequency knobs may show one or two decimals before "
    // Hz".
    for (const auto* name : { "rootKnob",
                              "freqKnob",
                              "freq2Knob",
                              "freq3Knob",
                              "carrierKnob",
                              "beatKnob",
                              "sweepFromKnob",
                              "sweepToKnob" })
        EXPECT_TRUE (Access::slider (*editor, name).getTextFromValue (100.0).endsWith ("100.0 Hz")
                     || Access::slider (*editor, name).getTextFromValue (100.0).endsWith ("100.00 Hz"))
            << name << ": " << Access::slider (*editor, name).getTextFromValue (100.0);

    struct SweepKnob
    {
        const char* name;
        double minimum, maximum, interval, start;
    };
    // The sweep knobs' ranges, steps and starting values are read straight from the sliders. Start
    // 432 and end 528, within 0 to 12000 in 0.1 steps; time 60 s, within 5 to 3600 s in whole
    // seconds.
    for (const auto& k : { SweepKnob { "sweepFromKnob", 0.0, 12000.0, 0.1, 432.0 },
                           SweepKnob { "sweepToKnob", 0.0, 12000.0, 0.1, 528.0 },
                           SweepKnob { "sweepTimeKnob", 5.0, 3600.0, 1.0, 60.0 } })
    {
        SCOPED_TRACE (k.name);
        auto& knob = Access::slider (*editor, k.name);
        EXPECT_EQ (knob.getMinimum(), k.minimum);
        EXPECT_EQ (knob.getMaximum(), k.maximum);
        EXPECT_EQ (knob.getInterval(), k.interval);
        EXPECT_EQ (knob.getValue(), k.start);
    }
    EXPECT_FALSE (Access::button (*editor, "sweepLoopToggle").getToggleState());

    // Nothing of one editor's sweep set-up survives into the next.
    Access::slider (*editor, "sweepFromKnob").setValue (100.0);
    click (Access::button (*editor, "sweepLoopToggle"));
    // make_unique builds the new editor before the assignment destroys the old one. Both briefly
    // exist over one processor, and the new one must still start at 432 with looping off.
    editor = std::make_unique<VeloraDozororizEditor> (processor);
    EXPECT_EQ (Access::slider (*editor, "sweepFromKnob").getValue(), 432.0);
    EXPECT_FALSE (Access::button (*editor, "sweepLoopToggle").getToggleState());
}

TEST_F (EditorTest, TypedTimesAreReadAsTheKnobsShowThem)
{
    struct TypedCase
    {
        const char* knob;
        const char* id; // nullptr: the sweep time, which has no parameter
        const char* typed;
        double seconds;
    };

    // Rows run in order on the same knobs, so each row starts from the value the previous row on
    // that knob set. That is why "nonsense" leaves 75.
    constexpr TypedCase typedCases[] {
        { "sustainKnob", Ids::resSustainTime, "1:30", 90.0 },
        { "sustainKnob", Ids::resSustainTime, "Natural", 0.0 },
        { "sustainKnob", Ids::resSustainTime, "75", 75.0 },
        { "sustainKnob", Ids::resSustainTime, "nonsense", 75.0 }, // keeps the last value
        { "sessionKnob", Ids::sessionTime, "1.5 min", 90.0 },
        { "sessionKnob", Ids::sessionTime, "20 min", 1200.0 },
        { "sessionKnob", Ids::sessionTime, "Off", 0.0 },
        { "sessionKnob", Ids::sessionTime, "120", 120.0 },
        { "sweepTimeKnob", nullptr, "2:05", 125.0 },
        { "sweepTimeKnob", nullptr, "1 min", 60.0 },
        { "sweepTimeKnob", nullptr, "Off", 5.0 }, // clamped to the shortest sweep
    };

    for (const auto& c : typedCases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " <- " + c.typed);
        auto& knob = Access::slider (*editor, c.knob);

        // The text box is the knob's label child; typing into it and pressing return sets its text.
        juce::Label* box = nullptr;
        // The loop keeps the last Label child found among the knob's children.
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                box = label;
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->isEditable());
        box->setText (c.typed, juce::sendNotificationSync);

        // Exact equality holds because every expected value is a whole number of seconds on the
        // knob's step, e.g. "20 min" gives 1200.
        EXPECT_EQ (knob.getValue(), c.seconds);
        if (c.id != nullptr)
        {
            // The parameter holds a float, so the expected double is narrowed before the
            // comparison.
            EXPECT_EQ (plain (c.id), (float) c.seconds);
        }
    }
}

TEST_F (EditorTest, SendKnobFollowsTheShownTab)
{
    setPlain (Ids::resReverbSend, 0.5f);
    setPlain (Ids::freqReverbSend, 0.3f);
    setPlain (Ids::entReverbSend, 0.2f);
    auto& send = Access::slider (*editor, "reverbSendKnob");

    constexpr std::array<float, 3> moves { 0.61f, 0.72f, 0.83f };
    for (int tab = 0; tab < 3; ++tab)
    {
        SCOPED_TRACE (tab);
        showTab (tab);
        // Only one attachment exists at a time: the knob is attached to the shown tab's send and
        // to no other.
        EXPECT_EQ (Access::numSendAttachments (*editor), 1);
        // On each tab the knob takes that send's current value, set above to 0.5, 0.3 and 0.2.
        EXPECT_NEAR (send.getValue(), plain (sendIds[(size_t) tab]), 1.0e-6);

        const auto before = allPlainValues();
        send.setValue (moves[(size_t) tab], juce::sendNotificationSync);
        EXPECT_NEAR (plain (sendIds[(size_t) tab]), moves[(size_t) tab], 1.0e-6);
        expectOnlyChanged (before, sendIds[(size_t) tab]);
    }

    // Tab 3 has no send. The knob is detached and hidden there, so moving it must write no
    // parameter.
    showTab (3);
    EXPECT_EQ (Access::numSendAttachments (*editor), 0);
    EXPECT_FALSE (send.isVisible());
    const auto before = allPlainValues();
    send.setValue (0.05, juce::sendNotificationSync);
    expectOnlyChanged (before, "");

    // The send parameters stay automatable while no knob shows them, and the knob picks the value up when shown.
    setPlain (Ids::freqReverbSend, 0.14f);
    showTab (1);
    EXPECT_NEAR (send.getValue(), 0.14, 1.0e-6);
}

TEST_F (EditorTest, SwitchingTabsChangesNoParameter)
{
    // The three sends hold different values. Re-attaching the knob on each switch must not copy
    // one send's value into another.
    setPlain (Ids::resReverbSend, 0.91f);
    setPlain (Ids::freqReverbSend, 0.07f);
    setPlain (Ids::entReverbSend, 0.55f);
    const auto before = allPlainValues();

    for (const auto tab : { 1, 1, 2, 0, 3, 2, 3, 0, 0 })
        showTab (tab);

    expectOnlyChanged (before, "");
}

TEST_F (EditorTest, TabButtonsAndVisualiserTakeTheShownTabsColours)
{
    for (const auto tab : { 0, 3, 1, 2 })
    {
        showTab (tab);
        SCOPED_TRACE (tab);
        EXPECT_EQ (Access::visualizer (*editor).colour, juce::Colour (accents[(size_t) tab]));
        EXPECT_EQ (Access::tabColour (*editor, tab), juce::Colour (accents[(size_t) tab]));

        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (i);
            auto& button = Access::button (*editor, "tabButtons[" + juce::String (i) + "]");
            // The shown tab's button takes its accent darkened by 0.35 with white text. The others
            // take one fixed dark colour with grey text. The on text colour is white for all four.
            const auto expectedButton =
                i == tab ? juce::Colour (accents[(size_t) i]).darker (0.35f) : juce::Colour (0xff141420);
            const auto expectedText = i == tab ? juce::Colour (0xffffffff) : juce::Colour (0xff666677);
            EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), expectedButton);
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), expectedText);
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), juce::Colours::white);
        }
    }
}

TEST_F (EditorTest, PaintedWindowOnEveryTab)
{
    // The header image must be present, or the picture square checked below would be black.
    ASSERT_TRUE (Access::hasHeaderImage (*editor));

    for (int tab = 0; tab < 4; ++tab)
    {
        showTab (tab);
        SCOPED_TRACE (tab);
        const auto image = snapshot (*editor);
        const juce::Colour accent (accents[(size_t) tab]);

        // Background points that must be exactly black on every tab.
        for (const auto& [x, y] : { std::pair { 150, 10 }, { 640, 100 }, { 560, 120 }, { 2, 2 } })
            EXPECT_TRUE (isNear (image.getPixelAt (x, y), juce::Colours::black, 0)) << x << ", " << y;

        // The underline shows at the tab button's rounded lower corners.
        EXPECT_TRUE (isNear (image.getPixelAt (tab * 200, 157), accent, 8));
        // Tab buttons are 200 wide from x = 0, so the underline's lower corners on row 157 are at
        // tab*200 and tab*200 + 199. For tab 2 these are 400 and 599.
        EXPECT_TRUE (isNear (image.getPixelAt (tab * 200 + 199, 157), accent, 8));
        for (int other = 0; other < 4; ++other)
            if (other != tab)
            {
                // Only the left corner of each other tab is checked: it must not show that tab's
                // own accent.
                EXPECT_FALSE (isNear (image.getPixelAt (other * 200, 157), juce::Colour (accents[(size_t) other]), 8));
            }

        // One heading of each tab, in its box above the controls: lit only on its own tab.
        constexpr std::array<int, 4> firstHeadingWidths { 250, 200, 320, 200 };
        for (int other = 0; other < 4; ++other)
        {
            // Each tab's first heading starts at 20,168 with its own width. More than 20 pixels in
            // that tab's accent proportions count as lit, and only the shown tab's heading may be
            // lit.
            const auto lit = pixelsShaped (
                image, { 20, 168, firstHeadingWidths[(size_t) other], 16 }, juce::Colour (accents[(size_t) other]));
            EXPECT_EQ (lit > 20, other == tab) << "heading of tab " << other;
        }

        // Text above the reverb knobs in a fixed colour, and white text above the master knob,
        // must appear on every tab.
        EXPECT_GT (pixelsShaped (image, { 512, 496, 116, 14 }, juce::Colour (0xff9966cc)), 20);
        EXPECT_GT (pixelsShaped (image, { 712, 496, 88, 10 }, juce::Colours::white), 20);

        // The picture: its square is far from black.
        double brightness = 0.0;
        // Mean brightness over the 120 x 120 square at 668,5. getBrightness is in 0 to 1, so an
        // all-black square gives 0 and fails.
        for (int y = 5; y < 125; ++y)
            for (int x = 668; x < 788; ++x)
                brightness += image.getPixelAt (x, y).getBrightness();
        EXPECT_GT (brightness / (120.0 * 120.0), 0.1);
    }
}

TEST (EditorLifetime, OpensAndClosesAHundredTimes)
{
    ProcessorTestRig rig (48000.0, 256);
    auto& processor = rig.processor;
    rig.set (Ids::freqEnabled, 1.0f);

    for (int i = 0; i < 100; ++i)
    {
        // Each pass creates a new editor, because the previous one was deleted; the test owns it
        // and deletes it.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto& ours = dynamic_cast<VeloraDozororizEditor&> (*editor);
        // A block is processed while the editor is open, as a host would do.
        rig.run (256);

        if (i % 10 == 0)
        {
            // Now and then let the timers and posted updates run, with commands, a tab switch and an asynchronous
            // knob change still waiting when the window closes.
            ours.timerCallback();
            EditorTestAccess::button (ours, "sweepButton").triggerClick();
            EditorTestAccess::button (ours, "tabButtons[" + juce::String (i % 4) + "]").triggerClick();
            pumpMessages();
            // The asynchronous change is queued, and the editor is deleted later in this pass with
            // no pump in between. The message stays pending for an editor that no longer exists.
            EditorTestAccess::slider (ours, "freqKnob").setValue (300.0 + i, juce::sendNotificationAsync);
        }

        editor.reset();
        // Deleting the editor must clear the processor's record of its active editor, or the next
        // createEditorIfNeeded would not make a new one.
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    pumpMessages(); // messages posted to editors that are gone must find nothing
    rig.run (256);
}

//======================================================================================================================
// Read-outs, browsing and commands, each seen after the next processed block.

namespace
{
// The processor runs through ProcessorTestRig at 44100 Hz. Button commands are acted on only when
// a block is processed. The editor's labels change only when tick runs its timer callback.
class EditorOnARunningProcessor : public ::testing::Test
{
protected:
    ProcessorTestRig rig { 44100.0, 4410 };
    std::unique_ptr<VeloraDozororizEditor> editor = std::make_unique<VeloraDozororizEditor> (rig.processor);

    void press (const char* name) { click (Access::button (*editor, name)); }
    void showTab (int tab) { press (("tabButtons[" + juce::String (tab) + "]").toRawUTF8()); }
    juce::String textOf (const char* label) { return Access::label (*editor, label).getText(); }
    // The timer callback is called directly, so read-outs update at known points rather than
    // whenever the timer fires.
    void tick() { editor->timerCallback(); }

    // The shortest block: the commands are applied and the read-outs published, and one sample's time passes.
    void applyCommands() { rig.run (1); }

    // Chooses an item as a user does: the selector tells its listeners asynchronously.
    void choose (const char* selector, int itemId)
    {
        // Selecting by id notifies asynchronously. Pumping delivers that message, so the listeners
        // have run when choose returns.
        Access::comboBox (*editor, selector).setSelectedId (itemId);
        pumpMessages();
    }

    // Counts the resonator voices that report themselves active, out of all numVoices.
    int activeVoices()
    {
        int count = 0;
        for (int i = 0; i < ResonatorEngine::numVoices; ++i)
            count += rig.processor.resonatorEngine.getVoice (i).isActive() ? 1 : 0;
        return count;
    }

    // The same snapshot as EditorTest's, read through the rig.
    std::map<juce::String, float> allPlainValues()
    {
        std::map<juce::String, float> values;
        for (const auto* id : Ids::inHostOrder)
            values[id] = rig.get (id);
        return values;
    }
};
} // namespace

TEST_F (EditorOnARunningProcessor, VisualiserTakesTheOutputLevelOnEveryTab)
{
    for (const auto tab : { 0, 1, 2, 3 })
    {
        showTab (tab);
        // The level is stored directly, as the processor would after a block. A different level on
        // each tab shows the visualiser reads it whichever tab is shown.
        rig.processor.outputLevel.store (0.1f * (float) (tab + 1));
        tick();
        EXPECT_FLOAT_EQ (Access::visualizer (*editor).level, 0.1f * (float) (tab + 1));
    }
}

TEST_F (EditorOnARunningProcessor, RemainingTimeOfTheSession)
{
    showTab (3);
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), ""); // no session yet

    rig.set (Ids::sessionTime, 1800.0f);
    press ("sessionStartButton");
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), ""); // the session starts with the next block
    applyCommands();
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 30:00"); // 1800 s less one sample rounds to 1800 in float

    // Half a second later 1799.5 s are left, shown as 29:59. The remaining seconds drop the
    // fraction, as SessionTimer's read-out test shows for 0.5 s.
    rig.runFor (0.5, 2205);
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 29:59");

    // A hidden read-out keeps its text and catches up within a tick of being shown.
    showTab (0);
    // With tab 3 hidden, two more seconds run and tick leaves the label as it was. On return
    // 1797.5 s are left, shown as 29:57.
    rig.runFor (2.0, 2205);
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 29:59");
    showTab (3);
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 29:57");

    // START during a running session restarts it with the new length.
    rig.set (Ids::sessionTime, 3600.0f);
    press ("sessionStartButton");
    applyCommands();
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 60:00"); // minutes neither limited nor padded

    press ("sessionStopButton");
    applyCommands();
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "");
}

TEST_F (EditorOnARunningProcessor, RemainingTimeAtTheEndOfTheSession)
{
    showTab (3);
    rig.set (Ids::sessionTime, 30.0f);
    press ("sessionStartButton");
    applyCommands();

    rig.runFor (29.2, 2205); // 0.8 s short of the length
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 0:00");

    rig.runFor (10.0, 2205); // in the closing fade
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 0:00");

    rig.runFor (25.0, 2205); // past the fade: finished, the output muted
    tick();
    // 64.2 s have run, past the 30 s session and its 30 s fade, so the read-out reports it
    // finished and the label empties.
    EXPECT_TRUE (rig.processor.getSessionReadout().isFinished);
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "");

    // START after a finished session counts a fresh one.
    press ("sessionStartButton");
    applyCommands();
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "Remaining: 0:29"); // 30 s less one sample
}

TEST_F (EditorOnARunningProcessor, FrequencyHeardByEachEar)
{
    struct EarCase
    {
        float carrierHz;
        int brainwave; // 5 = Custom: the beat parameter sets the beat
        float beatHz;
        bool swapEars;
        int mode;
        const char* left;
        const char* right;
    };

    // The right ear gets carrier plus beat unless the ears are swapped. Example: 136.1 + 7.8 =
    // 143.9 Hz, moved to the left ear by the swap. Each row is set in full, so no value carries
    // over from the row before.
    constexpr EarCase earCases[] {
        { 200.0f, 5, 10.0f, false, 0, "L: 200.0 Hz", "R: 210.0 Hz" },
        { 200.0f, 5, 10.0f, true, 0, "L: 210.0 Hz", "R: 200.0 Hz" },
        { 210.0f, 5, 2.5f, false, 1, "L: 210.0 Hz", "R: 212.5 Hz" },
        { 136.1f, 5, 7.8f, true, 2, "L: 143.9 Hz", "R: 136.1 Hz" },
        { 100.0f, 4, 0.0f, false, 2, "L: 100.0 Hz", "R: 140.0 Hz" }, // Gamma beats at 40 Hz
    };

    showTab (2);
    for (const auto& c : earCases)
    {
        SCOPED_TRACE (juce::String (c.left) + " " + c.right);
        rig.set (Ids::entCarrier, c.carrierHz);
        rig.set (Ids::entBrainwave, (float) c.brainwave);
        rig.set (Ids::entBeat, c.beatHz);
        rig.set (Ids::entSwapEars, c.swapEars ? 1.0f : 0.0f);
        rig.set (Ids::entMode, (float) c.mode);
        // A short block lets the processor publish the ear frequencies before tick reads them.
        rig.run (64);
        tick();
        EXPECT_EQ (textOf ("leftFreqLabel"), c.left);
        EXPECT_EQ (textOf ("rightFreqLabel"), c.right);
    }

    // Hidden, the ear read-outs keep their last texts.
    showTab (1);
    // The carrier changes while tab 2 is hidden, so the label keeps "L: 100.0 Hz". Showing tab 2
    // and ticking brings it up to 300.
    rig.set (Ids::entCarrier, 300.0f);
    rig.run (64);
    tick();
    EXPECT_EQ (textOf ("leftFreqLabel"), "L: 100.0 Hz");
    showTab (2);
    tick();
    EXPECT_EQ (textOf ("leftFreqLabel"), "L: 300.0 Hz");
}

// Both category lists are filled when the editor is built, with no block processed, and item ids
// run from 1.
TEST_F (EditorOnARunningProcessor, CategorySelectorsListTheLibrary)
{
    auto& frequencyCategories = Access::comboBox (*editor, "freqCategoryCombo");
    ASSERT_EQ (frequencyCategories.getNumItems(), 11);
    EXPECT_EQ (frequencyCategories.getItemText (0), "Solfeggio");
    EXPECT_EQ (frequencyCategories.getItemText (1), "Chakra");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (frequencyCategories.getItemId (i), i + 1);

    constexpr std::array<const char*, 8> presetCategories { "Meditation", "Sleep",      "Healing",   "Focus",
                                                            "Chakra",     "Relaxation", "Spiritual", "Therapeutic" };
    auto& presets = Access::comboBox (*editor, "presetCategoryCombo");
    ASSERT_EQ (presets.getNumItems(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (presets.getItemText (i), presetCategories[(size_t) i]);
        EXPECT_EQ (presets.getItemId (i), i + 1);
    }
}

TEST_F (EditorOnARunningProcessor, ChoosingAFrequencyCategoryListsItsEntriesAndChangesNothing)
{
    showTab (1);
    const auto before = allPlainValues();
    // Category id 1 is "Solfeggio", the first list item.
    choose ("freqCategoryCombo", 1);

    auto& entries = Access::comboBox (*editor, "freqPresetCombo");
    ASSERT_EQ (entries.getNumItems(), 13);
    EXPECT_EQ (entries.getItemText (0), "174.0 Hz  -  UT - Foundation");
    EXPECT_EQ (entries.getItemText (2), "396.0 Hz  -  UT - Liberating");
    EXPECT_EQ (entries.getItemText (12), "2172.0 Hz  -  Enlightenment");
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (entries.getItemId (i), i + 1);
    // Listing chooses no entry, yet the description already shows the category's first entry.
    EXPECT_EQ (entries.getSelectedId(), 0);
    EXPECT_EQ (textOf ("freqDescriptionLabel"), "Pain reduction, safety, grounding");
    // Listing the entries must write no parameter.
    EXPECT_EQ (allPlainValues(), before);

    // The third entry moves the frequency knob, and through its attachment the parameter, once the knob's
    // asynchronous change has been delivered. The description stays the category's first.
    choose ("freqPresetCombo", 3);
    EXPECT_NEAR (Access::slider (*editor, "freqKnob").getValue(), 396.0, 1.0e-3);
    EXPECT_NEAR (rig.get (Ids::freqHz), 396.0f, 1.0e-3f);
    EXPECT_EQ (textOf ("freqDescriptionLabel"), "Pain reduction, safety, grounding");

    // Another category empties the entry list and leaves the knob where it is.
    choose ("freqCategoryCombo", 2);
    EXPECT_EQ (entries.getNumItems(), 7);
    EXPECT_EQ (entries.getSelectedId(), 0);
    EXPECT_NEAR (rig.get (Ids::freqHz), 396.0f, 1.0e-3f);
    // Category 2 gives its own description, different from Solfeggio's first.
    EXPECT_NE (textOf ("freqDescriptionLabel"), "Pain reduction, safety, grounding");
}

TEST_F (EditorOnARunningProcessor, ChoosingAPresetAppliesItAsTheManagerDoes)
{
    showTab (3);
    const auto before = allPlainValues();
    choose ("presetCategoryCombo", 2); // "Sleep"

    auto& presets = Access::comboBox (*editor, "presetCombo");
    ASSERT_EQ (presets.getNumItems(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (presets.getItemId (i), 9 + i); // indices 8 to 15 in the whole list, plus 1
        EXPECT_EQ (presets.getItemText (i), rig.processor.presetManager.presets[8 + i].name);
    }
    EXPECT_EQ (presets.getSelectedId(), 0);
    EXPECT_EQ (allPlainValues(), before); // listing applies nothing

    // Id 9 is preset index 8, the first Sleep preset.
    choose ("presetCombo", 9);

    // A fresh processor with preset 8 applied by the manager gives the expected values. Choosing
    // the item must leave the rig's parameters equal to those, parameter by parameter.
    VeloraDozororizProcessor reference;
    reference.presetManager.applyPreset (8, reference.apvts);
    for (const auto* id : Ids::inHostOrder)
        EXPECT_EQ (rig.get (id), reference.apvts.getRawParameterValue (id)->load()) << id;
    EXPECT_NE (allPlainValues(), before);

    // The attached controls follow the applied values.
    EXPECT_NEAR (Access::slider (*editor, "freqKnob").getValue(), rig.get (Ids::freqHz), 1.0e-3);
    EXPECT_EQ (Access::comboBox (*editor, "instrumentCombo").getSelectedItemIndex(),
               (int) rig.get (Ids::resInstrument));

    // Another category empties the preset list and applies nothing.
    const auto applied = allPlainValues();
    choose ("presetCategoryCombo", 8);
    EXPECT_EQ (presets.getNumItems(), 6);
    // The eighth category's first id is 55, so its six presets are indices 54 to 59.
    EXPECT_EQ (presets.getItemId (0), 55);
    EXPECT_EQ (allPlainValues(), applied);
}

TEST_F (EditorOnARunningProcessor, StrikeSoundsEvenWhileTheResonatorIsOffAndStopSilences)
{
    showTab (0);
    // The resonator parameter starts off; the strike must sound anyway.
    ASSERT_EQ (rig.get (Ids::resEnabled), 0.0f);
    rig.run (64); // the host has run: the resonator is known to be off
    press ("strikeButton");
    rig.run (64);
    // Each strike takes one voice. Two presses between blocks are both applied by the next block,
    // giving three voices.
    EXPECT_EQ (activeVoices(), 1);

    press ("strikeButton");
    press ("strikeButton");
    rig.run (64);
    EXPECT_EQ (activeVoices(), 3);

    // Stop frees every voice within one block.
    press ("resStopButton");
    rig.run (64);
    EXPECT_EQ (activeVoices(), 0);
}

TEST_F (EditorOnARunningProcessor, StartWithTheDurationOffDoesNothing)
{
    showTab (3);
    press ("sessionStartButton");
    // -1 means no session. START with a length of 0 leaves the timer off.
    applyCommands();
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, -1);

    // Nor does it disturb a running session.
    rig.set (Ids::sessionTime, 60.0f);
    press ("sessionStartButton");
    // Two seconds into a 60 s session.
    rig.runFor (2.0);
    rig.set (Ids::sessionTime, 0.0f);
    press ("sessionStartButton");
    applyCommands();
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, 57); // 58 s less one sample

    // START again with a length restarts from 0 with that length.
    rig.set (Ids::sessionTime, 120.0f);
    press ("sessionStartButton");
    applyCommands();
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, 119); // 120 s less one sample
}

TEST_F (EditorOnARunningProcessor, StopAllSwitchesTheSourcesOffAndClearsTheRunningState)
{
    for (const auto* id : { Ids::resEnabled, Ids::freqEnabled, Ids::entEnabled })
        rig.set (id, 1.0f);
    rig.set (Ids::sessionTime, 600.0f);
    showTab (3);
    press ("sessionStartButton");
    press ("sweepButton");
    // One block applies the queued session and sweep commands.
    rig.run (64);
    rig.processor.strikeResonator (1.0f);
    rig.runFor (0.5);
    ASSERT_EQ (activeVoices(), 1);
    ASSERT_GE (rig.processor.getSessionReadout().secondsRemaining, 0);
    tick();
    ASSERT_NE (textOf ("sessionRemainingLabel"), "");

    // Stop all turns the three enable parameters off at once, before any block runs, and the
    // attached toggles follow.
    press ("stopAllButton");
    for (const auto* id : { Ids::resEnabled, Ids::freqEnabled, Ids::entEnabled })
        EXPECT_EQ (rig.get (id), 0.0f) << id;
    for (const auto* name : { "resOnToggle", "freqOnToggle", "entOnToggle" })
        EXPECT_FALSE (Access::button (*editor, name).getToggleState()) << name;

    // Voices, the session and the sweep are cleared only when the next block runs, so the labels
    // empty on the following tick.
    rig.run (64);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, -1);
    tick();
    EXPECT_EQ (textOf ("sessionRemainingLabel"), "");

    // The sweep is gone: with the tone on again, it plays its frequency parameter.
    rig.set (Ids::freqEnabled, 1.0f);
    rig.run (64);
    EXPECT_FLOAT_EQ (rig.processor.frequencyEngine.getBaseFrequency(), rig.get (Ids::freqHz));
}

TEST_F (EditorOnARunningProcessor, SweepTakesTheKnobsAndStartsAgainAfterItEnded)
{
    showTab (3);
    rig.set (Ids::freqEnabled, 1.0f);
    Access::slider (*editor, "sweepFromKnob").setValue (300.0);
    Access::slider (*editor, "sweepToKnob").setValue (600.0);
    Access::slider (*editor, "sweepTimeKnob").setValue (5.0);

    press ("sweepButton");
    // Two short blocks pass before reading. By then the base frequency is within 1 Hz of the
    // sweep's start.
    rig.run (64);
    rig.run (64);
    EXPECT_NEAR (rig.processor.frequencyEngine.getBaseFrequency(), 300.0f, 1.0f);

    // Halfway through a 5 s raised-cosine glide from 300 to 600 the frequency is near 450. The
    // check only bounds it between 400 and 500.
    rig.runFor (2.5);
    const auto halfway = rig.processor.frequencyEngine.getBaseFrequency();
    EXPECT_GT (halfway, 400.0f);
    EXPECT_LT (halfway, 500.0f);

    rig.runFor (3.0); // past the end, no loop: the tone returns to its parameter
    rig.run (64);
    EXPECT_FLOAT_EQ (rig.processor.frequencyEngine.getBaseFrequency(), rig.get (Ids::freqHz));

    // A finished sweep starts again from its start on the next press.
    press ("sweepButton");
    rig.run (64);
    rig.run (64);
    EXPECT_NEAR (rig.processor.frequencyEngine.getBaseFrequency(), 300.0f, 1.0f);

    // Stop gives the tone back to its frequency parameter within two blocks.
    press ("sweepStopButton");
    rig.run (64);
    rig.run (64);
    EXPECT_FLOAT_EQ (rig.processor.frequencyEngine.getBaseFrequency(), rig.get (Ids::freqHz));
}

TEST_F (EditorOnARunningProcessor, SweepLoopsWhenTheLoopToggleIsOn)
{
    showTab (3);
    rig.set (Ids::freqEnabled, 1.0f);
    Access::slider (*editor, "sweepFromKnob").setValue (300.0);
    Access::slider (*editor, "sweepToKnob").setValue (600.0);
    Access::slider (*editor, "sweepTimeKnob").setValue (5.0);
    press ("sweepLoopToggle");

    press ("sweepButton");
    rig.runFor (6.0); // one glide and a second into the next
    const auto hz = rig.processor.frequencyEngine.getBaseFrequency();
    // About a second into the second 5 s glide, a raised cosine gives 300 + 300 × (0.5 − 0.5 cos
    // 0.2π), about 329 Hz. Hence the range 300 to 400.
    EXPECT_GE (hz, 300.0f);
    EXPECT_LT (hz, 400.0f);
}

// Not a check: renders each tab to <dir>/editor-tab-<n>.png for a person to look at (scripts/render-editor.sh).
TEST (EditorRender, EachTabToPngWhenAsked)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("VELORA_EDITOR_PNG_DIR", {});
    if (dir.isEmpty())
        GTEST_SKIP() << "set VELORA_EDITOR_PNG_DIR to render the editor";

    // Something in every read-out: a listed category, a running session, the ears of a beat.
    ProcessorTestRig rig;
    rig.set (Ids::sessionTime, 1200.0f);
    rig.set (Ids::freqEnabled, 1.0f);
    // The session is started on the processor directly rather than through the button, so runFor
    // applies it.
    rig.processor.startSession();
    rig.runFor (1.0);

    const juce::File folder (dir);
    ASSERT_TRUE (folder.createDirectory());

    for (int tab = 0; tab < 4; ++tab)
    {
        // Each tab from a fresh window, as a host opens it: no earlier click can leave its mark on the tab strip.
        VeloraDozororizEditor editor (rig.processor);
        // Both category lists are filled before pumping; then a Sleep preset is chosen so the
        // read-outs have something to show.
        EditorTestAccess::comboBox (editor, "freqCategoryCombo").setSelectedId (1);
        EditorTestAccess::comboBox (editor, "presetCategoryCombo").setSelectedId (2);
        pumpMessages();
        EditorTestAccess::comboBox (editor, "presetCombo").setSelectedId (9);
        rig.runFor (0.1); // blocks run all the while in a host: the read-outs show the preset's sound

        auto& tabButton = EditorTestAccess::button (editor, "tabButtons[" + juce::String (tab) + "]");
        click (tabButton);
        tabButton.setState (juce::Button::buttonNormal); // the click's brief flash is over before anyone looks
        // A tick copies what the last blocks published into the read-outs before the snapshot.
        editor.timerCallback();

        const auto file = folder.getChildFile ("editor-tab-" + juce::String (tab) + ".png");
        // FileOutputStream writes at the end of an existing file, so the old file is deleted first
        // to get a new image rather than appended bytes.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), out);
    }
}
