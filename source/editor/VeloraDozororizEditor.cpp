/*
 * Builds the plug-in's fixed-size window: a visualiser, four tab buttons, a few always-shown knobs
 * and one group of controls per tab. Most controls are bound through attachments to the
 * processor's parameter tree; the rest call processor methods or keep their values locally. The
 * constructor creates every tab control hidden, then switchTab shows the first tab's group,
 * rebinds the single shared reverb-send knob and lays everything out. A 30 Hz timer copies the
 * output level into the visualiser and refreshes the read-outs of the shown tab. The two category
 * selectors fill their neighbouring selector by item ID when a category is chosen.
 */
#include "editor/VeloraDozororizEditor.h"

#include "editor/EditorFonts.h"
#include "editor/EditorPainter.h"
#include "editor/HeaderPicture.h"
#include "editor/ValueTexts.h"
#include "engine/ParameterIds.h"

namespace
{
namespace Ids = velora::ParameterIds;
namespace Choices = velora::Choices;
namespace Colours = velora::EditorColours;

// Each tick feeds the visualiser and one tab's read-outs, so this rate sets how often both update.
constexpr int timerHz = 30;
constexpr auto hzSuffix = " Hz";
// The position in this array is the tab index used throughout: entrainmentTab and sessionTab
// below, and the indices into tabColours, must match it.
constexpr std::array<const char*, VeloraDozororizEditor::numTabs> tabNames {
    "RESONATOR", "FREQUENCIES", "ENTRAINMENT", "SESSION"
};
constexpr int entrainmentTab = 2;
constexpr int sessionTab = 3;          // the one tab without a source, so without an ON toggle and a Send knob
constexpr float strikeVelocity = 1.0f; // the STRIKE button plays at full velocity

// The sweep knobs hold the sweep settings themselves (no parameter); each new editor starts them here.
constexpr double sweepLowestHz = 0.0;
// Both sweep frequency knobs span 0 to 12000 Hz in 0.1 Hz steps and start at 432 and 528 Hz.
constexpr double sweepHighestHz = 12000.0;
constexpr double sweepHzStep = 0.1;
constexpr double sweepFromStartHz = 432.0;
constexpr double sweepToStartHz = 528.0;
// The sweep length runs from 5 s to an hour in whole seconds and starts at one minute.
constexpr double sweepShortestSeconds = 5.0;
constexpr double sweepLongestSeconds = 3600.0;
constexpr double sweepSecondsStep = 1.0;
constexpr double sweepStartSeconds = 60.0;

// Sizes and alphas of the three kinds of read-out label: frequency description, ear frequencies
// and session time left.
constexpr float descriptionFontPx = 12.0f;
constexpr float descriptionAlpha = 0.8f;
constexpr float earFontPx = 11.0f;
constexpr float earAlpha = 0.9f;
constexpr float remainingFontPx = 12.0f;

// Copies a fixed array of C strings into a StringArray. The count comes from the array's type, so
// it always matches the items.
template <size_t size>
juce::StringArray itemsOf (const std::array<const char*, size>& items)
{
    return juce::StringArray (items.data(), (int) size);
}
} // namespace

VeloraDozororizEditor::VeloraDozororizEditor (VeloraDozororizProcessor& p)
    : AudioProcessorEditor (p),
      processorRef (p)
{
    // Fixed size: no resize limits, not resizable.
    setSize (editorWidth, editorHeight);

    headerImage = velora::loadHeaderPicture(); // stays null if it cannot be decoded: the header then shows none

    // The visualiser fills its whole square with an opaque background, so its 30 repaints a second need not redraw
    // the window behind it.
    visualizer.setOpaque (true);
    // Added before any other child, so every later child that overlaps it is drawn above it.
    addAndMakeVisible (visualizer);

    // Nearly every control is added hidden with addChildComponent, so switchTab must run after all
    // the add calls to show the first tab. The reverb-send knob must also exist before switchTab
    // binds it.
    addTabButtons();
    addAlwaysShownKnobs();
    addOnToggles();
    addResonatorControls();
    addFrequencyControls();
    addEntrainmentControls();
    addSessionControls();

    switchTab (0);
    // Started last, once every label and knob the timer touches exists.
    startTimerHz (timerHz);
}

VeloraDozororizEditor::~VeloraDozororizEditor()
{
    // First, so that no tick reaches a half-destroyed editor; the members then go in reverse order, each attachment
    // before its control.
    stopTimer();
}

//======================================================================================================================
void VeloraDozororizEditor::addTabButtons()
{
    for (int i = 0; i < numTabs; ++i)
    {
        auto& button = tabButtons[(size_t) i];
        button.setButtonText (tabNames[(size_t) i]);
        // Every button starts in the idle colours; switchTab then recolours the shown one.
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (Colours::idleTabButton));
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (Colours::idleTabText));
        // The index is captured by value, so each button reports its own tab.
        button.onClick = [this, i] { onTabClicked (i); };
        addAndMakeVisible (button);
    }
}

void VeloraDozororizEditor::addAlwaysShownKnobs()
{
    addAndMakeVisible (masterKnob);
    // These three are bound once and added visible, so they stay on screen on every tab.
    masterAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, Ids::masterGain, masterKnob);
    addAndMakeVisible (reverbDecayKnob);
    reverbDecayAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, Ids::reverbDecay, reverbDecayKnob);
    addAndMakeVisible (reverbMixKnob);
    reverbMixAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, Ids::reverbMix, reverbMixKnob);

    addChildComponent (reverbSendKnob); // bound by switchTab to the shown source's send
}

void VeloraDozororizEditor::addOnToggles()
{
    // Gives the ON toggle of one source tab its accent tick, a darker tick when disabled, and a
    // binding to that source's enable parameter.
    const auto addOnToggle = [this] (juce::ToggleButton& toggle,
                                     juce::Colour accent,
                                     const char* parameterId,
                                     std::unique_ptr<ButtonAttachment>& attachment) {
        toggle.setColour (juce::ToggleButton::tickColourId, accent);
        toggle.setColour (juce::ToggleButton::tickDisabledColourId, accent.darker (Colours::onToggleDisabledDarkening));
        // Cleared quietly first; the attachment made next takes the parameter's current state.
        toggle.setToggleState (false, juce::dontSendNotification);
        addChildComponent (toggle);
        attachment = std::make_unique<ButtonAttachment> (processorRef.apvts, parameterId, toggle);
    };

    // Colour indices 0 to 2 follow the tab order in tabNames.
    addOnToggle (resOnToggle, tabColours[0], Ids::resEnabled, resOnAttachment);
    addOnToggle (freqOnToggle, tabColours[1], Ids::freqEnabled, freqOnAttachment);
    addOnToggle (entOnToggle, tabColours[2], Ids::entEnabled, entOnAttachment);
}

void VeloraDozororizEditor::addResonatorControls()
{
    const auto accent = tabColours[0];

    addHzKnob (rootKnob, Ids::resRootFreq, rootAttachment);
    addBoundKnob (resVolumeKnob, Ids::resGain, resVolumeAttachment);
    // useTimeTexts must come after the attachment, which installs the parameter's own text
    // functions; called in the other order, the attachment would replace the time texts.
    addBoundKnob (sustainKnob, Ids::resSustainTime, sustainAttachment);
    useTimeTexts (sustainKnob, velora::ValueTexts::sustainTextFromValue);
    // The first item's text doubles as the text shown while nothing is selected.
    addChoiceSelector (instrumentCombo,
                       itemsOf (Choices::instruments),
                       Choices::instruments[0],
                       accent,
                       Ids::resInstrument,
                       instrumentAttachment);
    addCommandButton (strikeButton, accent.darker (Colours::strikeButtonDarkening), [this] { onStrikeClicked(); });
    addCommandButton (resStopButton, juce::Colour (Colours::stopButton), [this] { onResonatorStopClicked(); });
    addBoundToggle (infiniteToggle, accent, Ids::resInfSustain, infiniteAttachment);
}

void VeloraDozororizEditor::addFrequencyControls()
{
    const auto accent = tabColours[1];

    addHzKnob (freqKnob, Ids::freqHz, freqAttachment);
    addHzKnob (freq2Knob, Ids::freqHz2, freq2Attachment);
    addHzKnob (freq3Knob, Ids::freqHz3, freq3Attachment);
    addBoundKnob (freqVolumeKnob, Ids::freqGain, freqVolumeAttachment);
    addBoundKnob (subKnob, Ids::freqSub, subAttachment);
    addBoundKnob (overtoneKnob, Ids::freqOvertone, overtoneAttachment);
    addChoiceSelector (waveformCombo,
                       itemsOf (Choices::waveforms),
                       Choices::waveforms[0],
                       accent,
                       Ids::freqWaveform,
                       waveformAttachment);

    // Item IDs are the category index plus 1, because a combo box reserves ID 0 for no selection;
    // updateFrequencyPresets subtracts the 1 again.
    const auto& categories = processorRef.frequencyDatabase.categories;
    for (int i = 0; i < categories.size(); ++i)
        freqCategoryCombo.addItem (categories.getReference (i).name, i + 1);
    // This selector and the preset one below have no parameter, so their choice is not saved and
    // both start empty.
    addListSelector (freqCategoryCombo, accent, [this] { onFrequencyCategoryChanged(); });

    addListSelector (freqPresetCombo, accent, [this] { onFrequencyPresetChanged(); });
    addLabel (freqDescriptionLabel, descriptionFontPx, accent.withAlpha (descriptionAlpha));
}

void VeloraDozororizEditor::addEntrainmentControls()
{
    const auto accent = tabColours[2];
    const auto natureAccent = juce::Colour (Colours::natureSounds);

    addHzKnob (carrierKnob, Ids::entCarrier, carrierAttachment);
    addHzKnob (beatKnob, Ids::entBeat, beatAttachment);
    addBoundKnob (beatVolumeKnob, Ids::entGain, beatVolumeAttachment);
    addBoundKnob (natureVolumeKnob, Ids::entNatureGain, natureVolumeAttachment);
    addChoiceSelector (modeCombo,
                       itemsOf (Choices::entrainmentModes),
                       Choices::entrainmentModes[0],
                       accent,
                       Ids::entMode,
                       modeAttachment);
    addChoiceSelector (brainwaveCombo,
                       itemsOf (Choices::brainwaveLabels),
                       Choices::brainwaveLabels[2], // the parameter's default, Alpha
                       accent,
                       Ids::entBrainwave,
                       brainwaveAttachment);
    addChoiceSelector (natureCombo,
                       itemsOf (Choices::natureSounds),
                       Choices::natureSounds[0],
                       natureAccent,
                       Ids::entNature,
                       natureAttachment);
    addBoundToggle (swapToggle, accent, Ids::entSwapEars, swapAttachment);
    // Filled only by the timer, and only while the entrainment tab is shown.
    addLabel (leftFreqLabel, earFontPx, accent.withAlpha (earAlpha));
    addLabel (rightFreqLabel, earFontPx, accent.withAlpha (earAlpha));
}

void VeloraDozororizEditor::addSessionControls()
{
    const auto accent = tabColours[sessionTab];

    const auto& categories = processorRef.presetManager.categories;
    // IDs run 1, 2, 3 in the manager's category order, so an ID minus 1 indexes
    // manager.categories.
    for (const auto& category : categories)
        presetCategoryCombo.addItem (category, presetCategoryCombo.getNumItems() + 1);
    addListSelector (presetCategoryCombo, accent, [this] { onPresetCategoryChanged(); });

    addListSelector (presetCombo, accent, [this] { onPresetChanged(); });
    addChoiceSelector (breathCombo,
                       itemsOf (Choices::breathPatterns),
                       Choices::breathPatterns[0],
                       accent,
                       Ids::breathPattern,
                       breathAttachment);
    addBoundKnob (breathDepthKnob, Ids::breathDepth, breathDepthAttachment);
    addBoundKnob (sessionKnob, Ids::sessionTime, sessionAttachment);
    // The session length shows "Off" or "N min"; typed text goes through the same inverse as the
    // sustain knob.
    useTimeTexts (sessionKnob, velora::ValueTexts::sessionDurationTextFromValue);
    addCommandButton (sessionStartButton, juce::Colour (Colours::startButton), [this] { onSessionStartClicked(); });
    addCommandButton (sessionStopButton, juce::Colour (Colours::stopButton), [this] { onSessionStopClicked(); });
    addLabel (sessionRemainingLabel, remainingFontPx, accent);
    addCommandButton (stopAllButton, juce::Colour (Colours::stopAllButton), [this] { onStopAllClicked(); });

    // A null time text gives these two frequency knobs the Hz suffix instead of time texts.
    addSweepKnob (sweepFromKnob, sweepLowestHz, sweepHighestHz, sweepHzStep, sweepFromStartHz, nullptr);
    addSweepKnob (sweepToKnob, sweepLowestHz, sweepHighestHz, sweepHzStep, sweepToStartHz, nullptr);
    addSweepKnob (sweepTimeKnob,
                  sweepShortestSeconds,
                  sweepLongestSeconds,
                  sweepSecondsStep,
                  sweepStartSeconds,
                  velora::ValueTexts::sweepTimeTextFromValue);
    addCommandButton (sweepButton, juce::Colour (Colours::startButton), [this] { onSweepClicked(); });
    addCommandButton (sweepStopButton, juce::Colour (Colours::stopButton), [this] { onSweepStopClicked(); });

    // No attachment: onSweepClicked reads the toggle's state directly when a sweep starts.
    sweepLoopToggle.setColour (juce::ToggleButton::tickColourId, accent);
    addChildComponent (sweepLoopToggle); // no parameter: the sweep is not saved, and the toggle starts off
}

//======================================================================================================================
void VeloraDozororizEditor::addBoundKnob (ArcKnob& knob,
                                          const char* parameterId,
                                          std::unique_ptr<SliderAttachment>& attachment)
{
    // Added hidden; the tab's showTab function makes it visible.
    addChildComponent (knob);
    // The attachment gives the knob the parameter's range, default, value text and current value.
    attachment = std::make_unique<SliderAttachment> (processorRef.apvts, parameterId, knob);
}

void VeloraDozororizEditor::addHzKnob (ArcKnob& knob,
                                       const char* parameterId,
                                       std::unique_ptr<SliderAttachment>& attachment)
{
    addBoundKnob (knob, parameterId, attachment);
    knob.setTextValueSuffix (hzSuffix); // after the parameter's own text, and stripped again from typed text
}

// Replaces both text conversions of a knob. It must be called after any attachment on that knob,
// which would otherwise overwrite them.
void VeloraDozororizEditor::useTimeTexts (ArcKnob& knob, std::function<juce::String (double)> textFromValue)
{
    knob.textFromValueFunction = std::move (textFromValue);

    // The parameter's own parser cannot read the texts above back ("1:30" would give 1 s, "1.5 min" Off), so typed
    // text goes through their inverse; text that is no time leaves the knob where it was.
    knob.valueFromTextFunction = [&knob] (const juce::String& text) {
        // "1:30" gives 90. Text that is not a time returns the current value, so the knob keeps
        // its position. The knob is captured by reference and is a member of the editor, so it
        // lives as long as this function stored in it.
        return velora::ValueTexts::secondsFromText (text).value_or (knob.getValue());
    };

    // Redraws the knob's text at once with the new formatter instead of waiting for the next value
    // change.
    knob.updateText();
}

void VeloraDozororizEditor::addChoiceSelector (juce::ComboBox& selector,
                                               const juce::StringArray& items,
                                               const juce::String& textWhenNothingSelected,
                                               juce::Colour accent,
                                               const char* parameterId,
                                               std::unique_ptr<ComboBoxAttachment>& attachment)
{
    // The items must exist before the attachment: it maps the parameter onto the item index over the item count.
    selector.addItemList (items, 1);
    selector.setTextWhenNothingSelected (textWhenNothingSelected);
    styleSelector (selector, accent);
    addChildComponent (selector);
    // The attachment selects the item matching the parameter's current value.
    attachment = std::make_unique<ComboBoxAttachment> (processorRef.apvts, parameterId, selector);
}

// For selectors with no parameter: styled and added hidden, with onChange carrying all of their
// effect.
void VeloraDozororizEditor::addListSelector (juce::ComboBox& selector,
                                             juce::Colour accent,
                                             std::function<void()> onChange)
{
    styleSelector (selector, accent);
    selector.onChange = std::move (onChange);
    addChildComponent (selector);
}

// Dark background, white text and a translucent outline in the tab's accent, shared by both kinds
// of selector.
void VeloraDozororizEditor::styleSelector (juce::ComboBox& selector, juce::Colour accent)
{
    selector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (Colours::selectorBackground));
    selector.setColour (juce::ComboBox::outlineColourId, accent.withAlpha (Colours::selectorOutlineAlpha));
    selector.setColour (juce::ComboBox::textColourId, juce::Colours::white);
}

// A plain action button: a coloured face, white text and a callback into the processor.
void VeloraDozororizEditor::addCommandButton (juce::TextButton& button,
                                              juce::Colour colour,
                                              std::function<void()> onClick)
{
    button.setColour (juce::TextButton::buttonColourId, colour);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.onClick = std::move (onClick);
    addChildComponent (button);
}

// Unlike the ON toggles, the state is not cleared first; the attachment alone sets it.
void VeloraDozororizEditor::addBoundToggle (juce::ToggleButton& toggle,
                                            juce::Colour tick,
                                            const char* parameterId,
                                            std::unique_ptr<ButtonAttachment>& attachment)
{
    toggle.setColour (juce::ToggleButton::tickColourId, tick);
    addChildComponent (toggle);
    attachment = std::make_unique<ButtonAttachment> (processorRef.apvts, parameterId, toggle);
}

void VeloraDozororizEditor::addLabel (juce::Label& label, float fontHeightPx, juce::Colour textColour)
{
    // Font height in pixels, left-aligned and vertically centred, for the single-line read-outs.
    label.setFont (velora::editorFont (fontHeightPx));
    label.setColour (juce::Label::textColourId, textColour);
    label.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (label);
}

void VeloraDozororizEditor::addSweepKnob (ArcKnob& knob,
                                          double minimum,
                                          double maximum,
                                          double interval,
                                          double value,
                                          std::function<juce::String (double)> timeText)
{
    // The range must come first: setValue clamps to the current range, so 528 Hz set before it
    // would be clamped to the slider's default range.
    knob.setRange (minimum, maximum, interval);
    knob.setValue (value, juce::sendNotificationAsync);

    // Time texts for the length knob, an Hz suffix for the two frequency knobs.
    if (timeText != nullptr)
        useTimeTexts (knob, std::move (timeText));
    else
        knob.setTextValueSuffix (hzSuffix);

    addChildComponent (knob);
}

//======================================================================================================================
void VeloraDozororizEditor::switchTab (int tab)
{
    // Debug builds stop on an out-of-range tab; otherwise it is clamped, so 7 becomes 3.
    jassert (juce::isPositiveAndBelow (tab, numTabs));
    tab = juce::jlimit (0, numTabs - 1, tab);
    currentTab = tab;

    // Exactly one group ends up visible. Each source tab's ON toggle is shown beside its group,
    // and the session tab has no toggle.
    showTab0 (tab == 0);
    resOnToggle.setVisible (tab == 0);
    showTab1 (tab == 1);
    freqOnToggle.setVisible (tab == 1);
    showTab2 (tab == 2);
    entOnToggle.setVisible (tab == 2);
    showTab3 (tab == sessionTab);

    // The shown tab's button takes a darkened tab colour and white text; all others return to the
    // idle colours.
    for (int i = 0; i < numTabs; ++i)
    {
        const auto isShown = i == tab;
        auto& button = tabButtons[(size_t) i];
        button.setColour (juce::TextButton::buttonColourId,
                          isShown ? tabColours[(size_t) i].darker (Colours::shownTabDarkening)
                                  : juce::Colour (Colours::idleTabButton));
        button.setColour (juce::TextButton::textColourOffId,
                          isShown ? juce::Colours::white : juce::Colour (Colours::idleTabText));
    }

    // The visualiser draws in the shown tab's colour.
    visualizer.colour = tabColours[(size_t) tab];

    // Release before binding anew: two attachments on one knob would each write the other's parameter.
    resSendAttachment.reset();
    freqSendAttachment.reset();
    entSendAttachment.reset();

    // On the session tab all three attachments are gone, so the knob is hidden and bound to
    // nothing.
    reverbSendKnob.setVisible (tab != sessionTab);

    // The new attachment moves the knob to the chosen source's send value, so the knob shows that
    // source's setting after each switch.
    if (tab == 0)
        resSendAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, Ids::resReverbSend, reverbSendKnob);
    else if (tab == 1)
        freqSendAttachment =
            std::make_unique<SliderAttachment> (processorRef.apvts, Ids::freqReverbSend, reverbSendKnob);
    else if (tab == 2)
        entSendAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, Ids::entReverbSend, reverbSendKnob);

    repaint(); // the subtitle colour, the underline and the headings follow the tab
    resized();
}

// Each showTab list must name every control its add function created hidden; a control left out
// would never appear.
void VeloraDozororizEditor::showTab0 (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &rootKnob,
                                                             &resVolumeKnob,
                                                             &sustainKnob,
                                                             &instrumentCombo,
                                                             &strikeButton,
                                                             &resStopButton,
                                                             &infiniteToggle })
        c->setVisible (visible);
}

void VeloraDozororizEditor::showTab1 (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &freqKnob,
                                                             &freq2Knob,
                                                             &freq3Knob,
                                                             &freqVolumeKnob,
                                                             &subKnob,
                                                             &overtoneKnob,
                                                             &waveformCombo,
                                                             &freqCategoryCombo,
                                                             &freqPresetCombo,
                                                             &freqDescriptionLabel })
        c->setVisible (visible);
}

void VeloraDozororizEditor::showTab2 (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &carrierKnob,
                                                             &beatKnob,
                                                             &beatVolumeKnob,
                                                             &natureVolumeKnob,
                                                             &modeCombo,
                                                             &brainwaveCombo,
                                                             &natureCombo,
                                                             &swapToggle,
                                                             &leftFreqLabel,
                                                             &rightFreqLabel })
        c->setVisible (visible);
}

// Besides the session controls, this group holds the sweep controls and the stop-all button.
void VeloraDozororizEditor::showTab3 (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &presetCategoryCombo,
                                                             &presetCombo,
                                                             &breathCombo,
                                                             &breathDepthKnob,
                                                             &sessionKnob,
                                                             &sessionStartButton,
                                                             &sessionStopButton,
                                                             &sessionRemainingLabel,
                                                             &sweepFromKnob,
                                                             &sweepToKnob,
                                                             &sweepTimeKnob,
                                                             &sweepButton,
                                                             &sweepStopButton,
                                                             &sweepLoopToggle,
                                                             &stopAllButton })
        c->setVisible (visible);
}

//======================================================================================================================
void VeloraDozororizEditor::paint (juce::Graphics& g)
{
    // The painter draws the header, tab strip and headings behind the children in the shown tab's
    // accent.
    EditorPainter::paint (g, getWidth(), getHeight(), currentTab, tabColours[(size_t) currentTab], headerImage);
}

void VeloraDozororizEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The strip is split into four equal integer widths, so a width of 1002 gives 250 px per tab
    // and leaves 2 px bare at the right.
    const auto tabWidth = w / numTabs;

    // Header, tab strip and the always-shown knobs (these follow the bottom-right corner).
    visualizer.setBounds (12, 5, 120, 120);
    for (int i = 0; i < numTabs; ++i)
        tabButtons[(size_t) i].setBounds (i * tabWidth, 130, tabWidth, 28);
    masterKnob.setBounds (w - 88, h - 118, 90, 110); // 2 px wider than the room left: clipped by the window
    reverbDecayKnob.setBounds (w - 268, h - 110, 76, 96);
    reverbMixKnob.setBounds (w - 186, h - 110, 76, 96);
    reverbSendKnob.setBounds (w - 350, h - 110, 76, 96);
    for (auto* toggle : { &resOnToggle, &freqOnToggle, &entOnToggle })
        toggle->setBounds (w - 80, 162, 65, 20); // one place: only the shown tab's toggle is visible

    // RESONATOR
    rootKnob.setBounds (20, 248, 90, 110);
    resVolumeKnob.setBounds (116, 254, 76, 96);
    sustainKnob.setBounds (198, 254, 76, 96);
    instrumentCombo.setBounds (20, 188, 250, 28);
    strikeButton.setBounds (276, 188, 80, 28);
    resStopButton.setBounds (362, 188, 70, 28);
    infiniteToggle.setBounds (280, 280, 110, 22);

    // FREQUENCIES
    freqKnob.setBounds (20, 268, 90, 110);
    freq2Knob.setBounds (116, 274, 76, 96);
    freq3Knob.setBounds (198, 274, 76, 96);
    freqVolumeKnob.setBounds (280, 274, 76, 96);
    subKnob.setBounds (372, 274, 76, 96);
    overtoneKnob.setBounds (454, 274, 76, 96);
    waveformCombo.setBounds (552, 188, 120, 26);
    freqCategoryCombo.setBounds (20, 188, 170, 26);
    freqPresetCombo.setBounds (196, 188, 350, 26);
    // Spans the window with a 20 px margin on each side.
    freqDescriptionLabel.setBounds (20, 223, w - 40, 18);

    // ENTRAINMENT
    carrierKnob.setBounds (20, 248, 90, 110);
    beatKnob.setBounds (116, 254, 76, 96);
    beatVolumeKnob.setBounds (198, 254, 76, 96);
    natureVolumeKnob.setBounds (288, 364, 76, 96);
    modeCombo.setBounds (20, 188, 150, 26);
    brainwaveCombo.setBounds (178, 188, 200, 26);
    natureCombo.setBounds (20, 378, 260, 26);
    swapToggle.setBounds (420, 301, 130, 22);
    leftFreqLabel.setBounds (420, 253, 140, 20);
    rightFreqLabel.setBounds (420, 275, 140, 20);

    // SESSION (the session timer follows the window's middle)
    presetCategoryCombo.setBounds (20, 188, 180, 26);
    presetCombo.setBounds (208, 188, 340, 26);
    breathCombo.setBounds (20, 253, 200, 26);
    breathDepthKnob.setBounds (228, 239, 76, 96);
    sessionKnob.setBounds (w / 2 + 10, 253, 76, 96); // a large knob laid out at the normal size
    sessionStartButton.setBounds (w / 2 + 96, 267, 65, 26);
    sessionStopButton.setBounds (w / 2 + 166, 267, 55, 26);
    sessionRemainingLabel.setBounds (w / 2 + 96, 299, 160, 20);
    // Tied to the right edge, like the ON toggles.
    stopAllButton.setBounds (w - 120, 188, 100, 26);
    sweepFromKnob.setBounds (20, 368, 76, 96);
    sweepToKnob.setBounds (102, 368, 76, 96);
    sweepTimeKnob.setBounds (184, 368, 76, 96);
    sweepButton.setBounds (276, 382, 70, 26);
    sweepStopButton.setBounds (352, 382, 60, 26);
    sweepLoopToggle.setBounds (418, 384, 90, 22);
}

//======================================================================================================================
void VeloraDozororizEditor::timerCallback()
{
    // Read with load() on every tick, whichever tab is shown.
    visualizer.level = processorRef.outputLevel.load();

    // Only the shown tab's read-outs: a hidden label keeps its last text and is rewritten within a tick of showing.
    // A label repaints only when its text changes, so an unchanged read-out costs no drawing.
    if (currentTab == sessionTab)
        updateSessionReadout();
    else if (currentTab == entrainmentTab)
        updateEarReadouts();
}

void VeloraDozororizEditor::updateSessionReadout()
{
    // A negative secondsRemaining empties the label, which remainingTimeText treats as no session.
    const auto readout = processorRef.getSessionReadout();
    sessionRemainingLabel.setText (velora::ValueTexts::remainingTimeText (readout.secondsRemaining),
                                   juce::dontSendNotification);
}

void VeloraDozororizEditor::updateEarReadouts()
{
    // Both ears are read in one call, so the two labels come from the same moment.
    const auto ears = processorRef.getEarFrequencies();
    leftFreqLabel.setText (velora::ValueTexts::earFrequencyText ("L", ears.leftHz), juce::dontSendNotification);
    rightFreqLabel.setText (velora::ValueTexts::earFrequencyText ("R", ears.rightHz), juce::dontSendNotification);
}

//======================================================================================================================
void VeloraDozororizEditor::onFrequencyCategoryChanged()
{
    updateFrequencyPresets();
}

void VeloraDozororizEditor::updateFrequencyPresets()
{
    // The description label is rewritten only when the new category has entries, so otherwise it
    // keeps its previous text.
    freqPresetCombo.clear (juce::dontSendNotification); // choosing a category applies no frequency

    const auto& categories = processorRef.frequencyDatabase.categories;
    const auto categoryId = freqCategoryCombo.getSelectedId();
    // An ID outside 1 to the category count, including 0 for no selection, leaves the preset list
    // empty.
    if (categoryId < 1 || categoryId > categories.size())
        return;

    const auto& entries = categories.getReference (categoryId - 1).entries;
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries.getReference (i);
        // Entry IDs are the entry index plus 1, undone in onFrequencyPresetChanged.
        freqPresetCombo.addItem (velora::ValueTexts::frequencyEntryText (entry.frequency, entry.name), i + 1);
    }

    // The category's first description, whichever entry is chosen later.
    if (! entries.isEmpty())
        freqDescriptionLabel.setText (entries.getReference (0).description, juce::dontSendNotification);
}

void VeloraDozororizEditor::onFrequencyPresetChanged()
{
    const auto& categories = processorRef.frequencyDatabase.categories;
    const auto categoryId = freqCategoryCombo.getSelectedId();
    const auto entryId = freqPresetCombo.getSelectedId();
    // Both IDs are checked against the current lists before either is used as an index; 0 means
    // nothing is selected.
    if (categoryId < 1 || categoryId > categories.size())
        return;

    const auto& entries = categories.getReference (categoryId - 1).entries;
    if (entryId < 1 || entryId > entries.size())
        return;

    // Through the knob: its attachment sets the frequency parameter, so host and processor follow.
    freqKnob.setValue ((double) entries.getReference (entryId - 1).frequency, juce::sendNotification);
}

void VeloraDozororizEditor::onPresetCategoryChanged()
{
    presetCombo.clear (juce::dontSendNotification); // choosing a category applies no preset

    const auto& manager = processorRef.presetManager;
    const auto categoryId = presetCategoryCombo.getSelectedId();
    // Guards against no selection (ID 0) and any ID past the manager's categories.
    if (categoryId < 1 || categoryId > manager.categories.size())
        return;

    // Item IDs are indices into the whole preset list plus 1, so choosing one needs no lookup.
    for (const auto index : manager.getPresetsInCategory (manager.categories[categoryId - 1]))
        presetCombo.addItem (manager.presets.getReference (index).name, index + 1);
}

void VeloraDozororizEditor::onPresetChanged()
{
    // ID 0 means nothing is selected, which is also the state after the category selector clears
    // the list.
    const auto presetId = presetCombo.getSelectedId();
    if (presetId < 1)
        return;

    // The preset is written into the parameter tree, and every attached control follows from
    // there.
    processorRef.presetManager.applyPreset (presetId - 1, processorRef.apvts);
}

//======================================================================================================================
void VeloraDozororizEditor::onTabClicked (int tab)
{
    // Clicking the already shown tab runs the full switch again.
    switchTab (tab);
}

void VeloraDozororizEditor::onStrikeClicked()
{
    // Full velocity on every click; the button has no way to vary it.
    processorRef.strikeResonator (strikeVelocity);
}

void VeloraDozororizEditor::onResonatorStopClicked()
{
    processorRef.stopResonator();
}

void VeloraDozororizEditor::onSessionStartClicked()
{
    processorRef.startSession(); // reads the session length itself, and does nothing while it is "Off"
}

void VeloraDozororizEditor::onSessionStopClicked()
{
    processorRef.stopSession();
}

void VeloraDozororizEditor::onStopAllClicked()
{
    // One call stops every source together, from any tab.
    processorRef.stopAllSources();
}

void VeloraDozororizEditor::onSweepClicked()
{
    // The sweep knobs have no parameters, so their current positions, narrowed to float, and the
    // loop toggle's state are passed as they stand.
    processorRef.startSweep ((float) sweepFromKnob.getValue(),
                             (float) sweepToKnob.getValue(),
                             (float) sweepTimeKnob.getValue(),
                             sweepLoopToggle.getToggleState());
}

void VeloraDozororizEditor::onSweepStopClicked()
{
    // Stops the sweep only and leaves the knob settings as they are for the next start.
    processorRef.stopSweep();
}
