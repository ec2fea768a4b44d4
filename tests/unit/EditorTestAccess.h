#pragma once

#include "editor/VeloraDozororizEditor.h"

#include <gtest/gtest.h>

#include <vector>

/** The unit tests' view into the editor: its controls by member name, in the order in which they are added. */
struct EditorTestAccess
{
    struct NamedControl
    {
        const char* name;
        juce::Component* component;
    };

    static std::vector<NamedControl> controlsInAddOrder (VeloraDozororizEditor& e)
    {
        return {
            { "visualizer", &e.visualizer },
            { "tabButtons[0]", &e.tabButtons[0] },
            { "tabButtons[1]", &e.tabButtons[1] },
            { "tabButtons[2]", &e.tabButtons[2] },
            { "tabButtons[3]", &e.tabButtons[3] },
            { "masterKnob", &e.masterKnob },
            { "reverbDecayKnob", &e.reverbDecayKnob },
            { "reverbMixKnob", &e.reverbMixKnob },
            { "reverbSendKnob", &e.reverbSendKnob },
            { "resOnToggle", &e.resOnToggle },
            { "freqOnToggle", &e.freqOnToggle },
            { "entOnToggle", &e.entOnToggle },
            { "rootKnob", &e.rootKnob },
            { "resVolumeKnob", &e.resVolumeKnob },
            { "sustainKnob", &e.sustainKnob },
            { "instrumentCombo", &e.instrumentCombo },
            { "strikeButton", &e.strikeButton },
            { "resStopButton", &e.resStopButton },
            { "infiniteToggle", &e.infiniteToggle },
            { "freqKnob", &e.freqKnob },
            { "freq2Knob", &e.freq2Knob },
            { "freq3Knob", &e.freq3Knob },
            { "freqVolumeKnob", &e.freqVolumeKnob },
            { "subKnob", &e.subKnob },
            { "overtoneKnob", &e.overtoneKnob },
            { "waveformCombo", &e.waveformCombo },
            { "freqCategoryCombo", &e.freqCategoryCombo },
            { "freqPresetCombo", &e.freqPresetCombo },
            { "freqDescriptionLabel", &e.freqDescriptionLabel },
            { "carrierKnob", &e.carrierKnob },
            { "beatKnob", &e.beatKnob },
            { "beatVolumeKnob", &e.beatVolumeKnob },
            { "natureVolumeKnob", &e.natureVolumeKnob },
            { "modeCombo", &e.modeCombo },
            { "brainwaveCombo", &e.brainwaveCombo },
            { "natureCombo", &e.natureCombo },
            { "swapToggle", &e.swapToggle },
            { "leftFreqLabel", &e.leftFreqLabel },
            { "rightFreqLabel", &e.rightFreqLabel },
            { "presetCategoryCombo", &e.presetCategoryCombo },
            { "presetCombo", &e.presetCombo },
            { "breathCombo", &e.breathCombo },
            { "breathDepthKnob", &e.breathDepthKnob },
            { "sessionKnob", &e.sessionKnob },
            { "sessionStartButton", &e.sessionStartButton },
            { "sessionStopButton", &e.sessionStopButton },
            { "sessionRemainingLabel", &e.sessionRemainingLabel },
            { "stopAllButton", &e.stopAllButton },
            { "sweepFromKnob", &e.sweepFromKnob },
            { "sweepToKnob", &e.sweepToKnob },
            { "sweepTimeKnob", &e.sweepTimeKnob },
            { "sweepButton", &e.sweepButton },
            { "sweepStopButton", &e.sweepStopButton },
            { "sweepLoopToggle", &e.sweepLoopToggle },
        };
    }

    static juce::Component& control (VeloraDozororizEditor& e, const juce::String& name)
    {
        for (const auto& c : controlsInAddOrder (e))
            if (name == c.name)
                return *c.component;

        ADD_FAILURE() << "no control named " << name;
        return e;
    }

    static juce::Slider& slider (VeloraDozororizEditor& e, const juce::String& name)
    {
        return dynamic_cast<juce::Slider&> (control (e, name));
    }

    static juce::ComboBox& comboBox (VeloraDozororizEditor& e, const juce::String& name)
    {
        return dynamic_cast<juce::ComboBox&> (control (e, name));
    }

    static juce::Button& button (VeloraDozororizEditor& e, const juce::String& name)
    {
        return dynamic_cast<juce::Button&> (control (e, name));
    }

    static juce::Label& label (VeloraDozororizEditor& e, const juce::String& name)
    {
        return dynamic_cast<juce::Label&> (control (e, name));
    }

    static int currentTab (const VeloraDozororizEditor& e) { return e.currentTab; }
    static juce::Colour tabColour (const VeloraDozororizEditor& e, int tab) { return e.tabColours[(size_t) tab]; }
    static const DozororizVisualizer& visualizer (const VeloraDozororizEditor& e) { return e.visualizer; }
    static bool hasHeaderImage (const VeloraDozororizEditor& e) { return e.headerImage.isValid(); }

    /** How many of the three send attachments are set. */
    static int numSendAttachments (const VeloraDozororizEditor& e)
    {
        return (e.resSendAttachment != nullptr ? 1 : 0) + (e.freqSendAttachment != nullptr ? 1 : 0)
               + (e.entSendAttachment != nullptr ? 1 : 0);
    }
};

namespace juce
{
// The framework's own step of its message loop (MessageManager::runDispatchLoopUntil is compiled out here, as modal
// loops are off): dispatches one waiting message and returns true, or returns false at once when none waits.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers every message waiting on the message thread (posted clicks, asynchronous updates, due timer ticks), and
    what those post in turn, up to a bound that only a message storm would reach. */
inline void pumpMessages()
{
    constexpr int maxMessages = 10000;
    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Clicks a button as a user would (the framework delivers the click asynchronously) and lets it through. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pumpMessages();
}
