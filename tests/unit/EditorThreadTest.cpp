#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "EditorTestAccess.h"
#include "ProcessorTestRig.h"

namespace
{
/**
    Renders blocks on its own thread, as a host's audio thread does, either freely or a counted number at a time. While
    the message thread checks what the blocks published, the audio thread is held between two known blocks: a read-out
    that keeps changing (the session's countdown, the level of a decaying strike) is then read at a known time, however
    late the checking thread gets its turn on a busy machine. Every wait is bounded, so a stalled thread fails the test
    instead of hanging it.
*/
class SteppedAudioThread
{
public:
    explicit SteppedAudioThread (std::function<void()> renderOneBlock)
        : thread ([this, render = std::move (renderOneBlock)] {
              while (waitForTurn())
              {
                  render();
                  const std::lock_guard<std::mutex> lock (mutex);
                  ++finished;
                  changed.notify_all();
              }
          })
    {
    }

    ~SteppedAudioThread()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quitting = true;
            changed.notify_all();
        }
        thread.join();
    }

    /** Lets the block in progress (if any) end, then one whole block more, so that every command queued before this
        call has been applied; then holds the thread. Returns false if the blocks did not come in time. */
    bool hold() { return runThenHold (2, true); }

    /** Runs the given number of blocks from where the thread is held, then holds it again. */
    bool runBlocksThenHold (juce::int64 numBlocks) { return runThenHold (numBlocks, false); }

private:
    bool waitForTurn()
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [this] { return quitting || finished < allowed; });
        return ! quitting;
    }

    bool runThenHold (juce::int64 numBlocks, bool fromFreeRunning)
    {
        std::unique_lock<std::mutex> lock (mutex);
        allowed = (fromFreeRunning ? finished : allowed) + numBlocks;
        changed.notify_all();
        return changed.wait_for (lock, maxWait, [this] { return finished == allowed; });
    }

    static constexpr std::chrono::seconds maxWait { 120 };

    std::mutex mutex;
    std::condition_variable changed;
    juce::int64 finished = 0;
    juce::int64 allowed = std::numeric_limits<juce::int64>::max(); // runs freely until first held
    bool quitting = false;
    std::thread thread;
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
    constexpr int blockSize = 128; // at 44.1 kHz

    auto audioThread = std::make_unique<SteppedAudioThread> ([&rig] { rig.run (blockSize); });

    const char* commands[] { "strikeButton",  "resStopButton",   "sessionStartButton", "sessionStopButton",
                             "sweepButton",   "sweepStopButton", "stopAllButton",      "tabButtons[0]",
                             "tabButtons[1]", "tabButtons[2]",   "tabButtons[3]",      "resOnToggle" };
    for (int round = 0; round < 100; ++round)
    {
        for (const auto* name : commands)
            click (EditorTestAccess::button (*editor, name));
        editor->timerCallback(); // the read-outs load what the audio thread publishes
    }

    // Then each command once more, with the audio thread held: the click, exactly one block that applies it, and what
    // it did as the editor sees it, read before another block runs: the published level (the reverb return is off, so
    // only sounding sources count) and the session read-out.
    ASSERT_TRUE (audioThread->hold()) << "the audio thread stalled";
    const auto level = [&rig] { return rig.processor.outputLevel.load(); };
    const auto secondsRemaining = [&rig] { return rig.processor.getSessionReadout().secondsRemaining; };
    const auto clickAndRunOneBlock = [&] (const char* name) {
        click (EditorTestAccess::button (*editor, name));
        return audioThread->runBlocksThenHold (1);
    };

    ASSERT_TRUE (clickAndRunOneBlock ("stopAllButton")) << "the audio thread stalled";
    EXPECT_EQ (level(), 0.0f) << "STOP ALL left a source sounding";
    EXPECT_EQ (rig.get ("resEnabled") + rig.get ("freqEnabled") + rig.get ("entEnabled"), 0.0f);

    ASSERT_TRUE (clickAndRunOneBlock ("resOnToggle"));
    EXPECT_EQ (rig.get ("resEnabled"), 1.0f);
    ASSERT_TRUE (clickAndRunOneBlock ("strikeButton"));
    EXPECT_GT (level(), 0.0f) << "STRIKE did not sound";
    ASSERT_TRUE (clickAndRunOneBlock ("resStopButton"));
    EXPECT_EQ (level(), 0.0f) << "the resonator's STOP left it sounding";

    // A 60 s session, read in whole seconds: one block in, 59 remain; 10.5 s in, 49.
    ASSERT_TRUE (clickAndRunOneBlock ("sessionStartButton"));
    EXPECT_EQ (secondsRemaining(), 59) << "START did not start a 60 s session";
    constexpr juce::int64 blocksToTenAndAHalfSeconds = 3618; // 3618 x 128 samples at 44.1 kHz = 10.501 s
    ASSERT_TRUE (audioThread->runBlocksThenHold (blocksToTenAndAHalfSeconds - 1));
    EXPECT_EQ (secondsRemaining(), 49) << "the session does not count down with the blocks";
    ASSERT_TRUE (clickAndRunOneBlock ("sessionStopButton"));
    EXPECT_EQ (secondsRemaining(), -1) << "the session's STOP left it running";

    audioThread.reset();
    editor.reset();
    pumpMessages();
}
