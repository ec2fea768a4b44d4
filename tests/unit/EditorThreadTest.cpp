#include <gtest/gtest.h>

#include <thread>

#include "EditorTestAccess.h"
#include "ProcessorTestRig.h"

// Runs under ThreadSanitizer in CI: every editor command, clicked on the message thread while another thread renders
// blocks, reaches the audio thread only through the processor's queue and its parameters.
TEST (EditorCommandsThread, ClickingEveryCommandWhileBlocksRender)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("resEnabled", 1.0f);
    rig.set ("entEnabled", 1.0f);
    rig.set ("sessionTime", 60.0f);
    auto editor = std::make_unique<VeloraDozororizEditor> (rig.processor);

    std::atomic<bool> clicking { true };
    std::thread audioThread ([&] {
        while (clicking)
            rig.run (128);
    });

    const char* commands[] { "strikeButton",  "resStopButton",   "sessionStartButton", "sessionStopButton",
                             "sweepButton",   "sweepStopButton", "stopAllButton",      "tabButtons[0]",
                             "tabButtons[1]", "tabButtons[2]",   "tabButtons[3]",      "resOnToggle" };
    for (int round = 0; round < 100; ++round)
    {
        for (const auto* name : commands)
            click (EditorTestAccess::button (*editor, name));
        editor->timerCallback(); // the read-outs load what the audio thread publishes
    }

    clicking = false;
    audioThread.join();
    editor.reset();
    pumpMessages();
}
