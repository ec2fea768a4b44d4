#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ArcKnob.h"
#include "editor/DozororizVisualizer.h"
#include "editor/EditorColours.h"
#include "engine/VeloraDozororizProcessor.h"

#include <array>
#include <memory>

/**
    The plug-in's window, 800 x 620 px and not resizable: four tabs (RESONATOR, FREQUENCIES, ENTRAINMENT, SESSION) of
    knobs, selectors, buttons and read-outs, with the visualiser, the master knob and the reverb knobs always shown.

    Controls are bound to the parameters through the framework's attachments; the one Send knob is bound anew on each
    tab change to the shown source's send. Commands go to the processor; read-outs come back through its getters,
    polled by a 30 Hz timer. Everything runs on the message thread.

    Every attachment is declared after the control it binds, so it is released while its control still exists.
*/
class VeloraDozororizEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    /** Builds the window for the processor, showing the RESONATOR tab. Message thread. */
    explicit VeloraDozororizEditor (VeloraDozororizProcessor& p);

    /** Stops the timer, then releases the attachments before their controls. Message thread. */
    ~VeloraDozororizEditor() override;

    /** Draws the window behind the controls. Called by the framework on the message thread. */
    void paint (juce::Graphics& g) override;

    /** Places every control at its fixed bounds. Called by the framework and by tab switches; message thread. */
    void resized() override;

    /** The 30 Hz tick: hands the output level to the visualiser and refreshes the shown read-outs. Message thread. */
    void timerCallback() override;

    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 620;
    static constexpr int numTabs = velora::EditorColours::numTabs;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    static juce::Colour accentOf (int tab) { return juce::Colour (velora::EditorColours::tabAccents[(size_t) tab]); }

    // Tabs.
    void switchTab (int tab);
    void showTab0 (bool visible);
    void showTab1 (bool visible);
    void showTab2 (bool visible);
    void showTab3 (bool visible);

    // Construction steps.
    void addTabButtons();
    void addAlwaysShownKnobs();
    void addOnToggles();
    void addResonatorControls();
    void addFrequencyControls();
    void addEntrainmentControls();
    void addSessionControls();

    // Construction helpers: each adds the control hidden, styled and (where given) bound.
    void addBoundKnob (ArcKnob& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment);
    void addHzKnob (ArcKnob& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment);
    void addChoiceSelector (juce::ComboBox& selector,
                            const juce::StringArray& items,
                            const juce::String& textWhenNothingSelected,
                            juce::Colour accent,
                            const char* parameterId,
                            std::unique_ptr<ComboBoxAttachment>& attachment);
    void addListSelector (juce::ComboBox& selector, juce::Colour accent, std::function<void()> onChange);
    void addCommandButton (juce::TextButton& button, juce::Colour colour, std::function<void()> onClick);
    void addBoundToggle (juce::ToggleButton& toggle,
                         juce::Colour tick,
                         const char* parameterId,
                         std::unique_ptr<ButtonAttachment>& attachment);
    void addLabel (juce::Label& label, float fontHeightPx, juce::Colour textColour);
    void addSweepKnob (ArcKnob& knob,
                       double minimum,
                       double maximum,
                       double interval,
                       double value,
                       std::function<juce::String (double)> timeText); // nullptr: a frequency knob, in Hz
    void useTimeTexts (ArcKnob& knob, std::function<juce::String (double)> textFromValue);

    static void styleSelector (juce::ComboBox& selector, juce::Colour accent);

    // Library browsing.
    void updateFrequencyPresets();
    void onFrequencyCategoryChanged();
    void onFrequencyPresetChanged();
    void onPresetCategoryChanged();
    void onPresetChanged();

    // Commands.
    void onTabClicked (int tab);
    void onStrikeClicked();
    void onResonatorStopClicked();
    void onSessionStartClicked();
    void onSessionStopClicked();
    void onStopAllClicked();
    void onSweepClicked();
    void onSweepStopClicked();

    // Read-outs, refreshed by the timer on their own tab only.
    void updateSessionReadout();
    void updateEarReadouts();

    // Members in construction order. Destroyed in reverse: attachments before their controls.
    VeloraDozororizProcessor& processorRef;
    int currentTab = 0;
    std::array<juce::TextButton, numTabs> tabButtons;
    const std::array<juce::Colour, numTabs> tabColours { accentOf (0), accentOf (1), accentOf (2), accentOf (3) };
    DozororizVisualizer visualizer;
    juce::Image headerImage;

    juce::ToggleButton resOnToggle { "ON" };
    juce::ToggleButton freqOnToggle { "ON" };
    juce::ToggleButton entOnToggle { "ON" };
    std::unique_ptr<ButtonAttachment> resOnAttachment, freqOnAttachment, entOnAttachment;

    // RESONATOR
    ArcKnob resVolumeKnob { "Volume", juce::Colour (velora::EditorColours::resonator), false };
    ArcKnob rootKnob { "Root Hz", juce::Colour (velora::EditorColours::resonator), true };
    ArcKnob sustainKnob { "Sustain", juce::Colour (velora::EditorColours::resonator), false };
    juce::ComboBox instrumentCombo;
    juce::TextButton strikeButton { "STRIKE" };
    juce::TextButton resStopButton { "STOP" };
    juce::ToggleButton infiniteToggle { "Infinite" };
    std::unique_ptr<SliderAttachment> resVolumeAttachment, rootAttachment, sustainAttachment;
    std::unique_ptr<ComboBoxAttachment> instrumentAttachment;
    std::unique_ptr<ButtonAttachment> infiniteAttachment;

    // FREQUENCIES
    ArcKnob freqVolumeKnob { "Volume", juce::Colour (velora::EditorColours::frequencies), false };
    ArcKnob freqKnob { "Frequency", juce::Colour (velora::EditorColours::frequencies), true };
    ArcKnob freq2Knob { "Freq 2", juce::Colour (velora::EditorColours::secondFrequency), false };
    ArcKnob freq3Knob { "Freq 3", juce::Colour (velora::EditorColours::thirdFrequency), false };
    ArcKnob subKnob { "Sub", juce::Colour (velora::EditorColours::frequencies), false };
    ArcKnob overtoneKnob { "Overtones", juce::Colour (velora::EditorColours::frequencies), false };
    juce::ComboBox waveformCombo, freqCategoryCombo, freqPresetCombo;
    juce::Label freqDescriptionLabel;
    std::unique_ptr<SliderAttachment> freqVolumeAttachment, freqAttachment, freq2Attachment, freq3Attachment,
        subAttachment, overtoneAttachment;
    std::unique_ptr<ComboBoxAttachment> waveformAttachment;

    // ENTRAINMENT
    ArcKnob beatVolumeKnob { "Beat Vol", juce::Colour (velora::EditorColours::entrainment), false };
    ArcKnob carrierKnob { "Carrier Hz", juce::Colour (velora::EditorColours::entrainment), true };
    ArcKnob beatKnob { "Beat Hz", juce::Colour (velora::EditorColours::entrainment), false };
    ArcKnob natureVolumeKnob { "Nature Vol", juce::Colour (velora::EditorColours::natureSounds), false };
    juce::ComboBox brainwaveCombo, modeCombo, natureCombo;
    juce::ToggleButton swapToggle { "Swap L/R" };
    juce::Label leftFreqLabel, rightFreqLabel;
    std::unique_ptr<SliderAttachment> beatVolumeAttachment, carrierAttachment, beatAttachment, natureVolumeAttachment;
    std::unique_ptr<ComboBoxAttachment> brainwaveAttachment, modeAttachment, natureAttachment;
    std::unique_ptr<ButtonAttachment> swapAttachment;

    // SESSION
    juce::ComboBox presetCategoryCombo, presetCombo, breathCombo;
    ArcKnob breathDepthKnob { "Depth", juce::Colour (velora::EditorColours::session), false };
    ArcKnob sessionKnob { "Duration", juce::Colour (velora::EditorColours::session), true };
    juce::TextButton sessionStartButton { "START" };
    juce::TextButton sessionStopButton { "STOP" };
    juce::Label sessionRemainingLabel;
    ArcKnob sweepFromKnob { "From Hz", juce::Colour (velora::EditorColours::session), false };
    ArcKnob sweepToKnob { "To Hz", juce::Colour (velora::EditorColours::session), false };
    ArcKnob sweepTimeKnob { "Time", juce::Colour (velora::EditorColours::session), false };
    juce::TextButton sweepButton { "SWEEP" };
    juce::TextButton sweepStopButton { "STOP" };
    juce::ToggleButton sweepLoopToggle { "Loop" };
    std::unique_ptr<ComboBoxAttachment> breathAttachment;
    std::unique_ptr<SliderAttachment> breathDepthAttachment, sessionAttachment;

    // Always shown (the Send knob on the first three tabs)
    ArcKnob reverbDecayKnob { "Decay", juce::Colour (velora::EditorColours::reverb), false };
    ArcKnob reverbMixKnob { "Amount", juce::Colour (velora::EditorColours::reverb), false };
    ArcKnob reverbSendKnob { "Send", juce::Colour (velora::EditorColours::reverb), false };
    std::unique_ptr<SliderAttachment> reverbDecayAttachment, reverbMixAttachment;
    std::unique_ptr<SliderAttachment> resSendAttachment, freqSendAttachment, entSendAttachment; // at most one is set
    ArcKnob masterKnob { "Master", juce::Colour (velora::EditorColours::master), true };
    std::unique_ptr<SliderAttachment> masterAttachment;
    juce::TextButton stopAllButton { "STOP ALL" };

    friend struct EditorTestAccess; // the unit tests inspect the controls through this

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloraDozororizEditor)
};
