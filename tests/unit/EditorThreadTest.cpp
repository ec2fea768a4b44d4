#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EditorTestAccess.h"
#include "ProcessorTestRig.h"

namespace
{
// Blocks the audio thread has finished, so the message thread can tell when a command it queued has been applied.
struct BlockCounter
{
    std::atomic<int> finished { 0 };

    /** Waits until two more blocks have run: the first may have drained its commands before the click; the second
        drains them after it. Bounded, so a stalled audio thread fails the test instead of hanging it. */
    bool waitForTwoMoreBlocks() const
    {
        const auto target = finished.load() + 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (finished.load() < target)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};
} // namespace

// Runs under ThreadSanitizer in CI: every editor command, clicked on the message thread while another thread renders
// blocks, reaches the audio thread only through the processor's queue and its parameters, and takes effect there.
TEST (EditorCommandsThread, ClickingEveryCommandWhileBlocksRender)
{
    ProcessorTestRig rig;
    rig.playToneOnly();
    rig.set ("resEnabled", 1.0f);
    rig.set ("entEnabled", 1.0f);
    rig.set ("sessionTime", 60.0f);
    auto editor = std::make_unique<VeloraDozororizEditor> (rig.processor);

    std::atomic<bool> rendering { true };
    BlockCounter blocks;
    std::thread audioThread ([&] {
        while (rendering)
        {
            rig.run (128);
            ++blocks.finished;
        }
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

    // Then each command once more, waiting for it to reach the audio thread, and what it did as the editor sees it:
    // the published level (the reverb return is off, so only sounding sources count) and the session read-out.
    const auto level = [&rig] { return rig.processor.outputLevel.load(); };
    const auto clickAndWait = [&] (const char* name) {
        click (EditorTestAccess::button (*editor, name));
        return blocks.waitForTwoMoreBlocks();
    };

    ASSERT_TRUE (clickAndWait ("stopAllButton")) << "the audio thread stalled";
    EXPECT_EQ (level(), 0.0f) << "STOP ALL left a source sounding";
    EXPECT_EQ (rig.get ("resEnabled") + rig.get ("freqEnabled") + rig.get ("entEnabled"), 0.0f);

    ASSERT_TRUE (clickAndWait ("resOnToggle"));
    EXPECT_EQ (rig.get ("resEnabled"), 1.0f);
    ASSERT_TRUE (clickAndWait ("strikeButton"));
    EXPECT_GT (level(), 0.0f) << "STRIKE did not sound";
    ASSERT_TRUE (clickAndWait ("resStopButton"));
    EXPECT_EQ (level(), 0.0f) << "the resonator's STOP left it sounding";

    ASSERT_TRUE (clickAndWait ("sessionStartButton"));
    EXPECT_NEAR (rig.processor.getSessionReadout().secondsRemaining, 60, 1) << "START did not start a 60 s session";
    ASSERT_TRUE (clickAndWait ("sessionStopButton"));
    EXPECT_EQ (rig.processor.getSessionReadout().secondsRemaining, -1) << "the session's STOP left it running";

    rendering = false;
    audioThread.join();
    editor.reset();
    pumpMessages();
}
