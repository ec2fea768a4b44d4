#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "../common/StressScenario.h"
#include "PluginHost.h"

using velora::testing::StressScenario;

namespace
{
// The loudest the plug-in can honestly get: the three sources at full gain sum to about 3, and the reverb at decay 1
// (comb feedback 0.99) can ring a sustained tone up several times over. Anything near this bound is a runaway
// filter or an unbounded phase, not a loud patch.
constexpr float peakBound = 64.0f;
constexpr double secondsPerRun = 1.0;
constexpr double timeoutSeconds = 300.0;    // about 2 s in Release, under a minute with the sanitizers
constexpr double restoreWaitSeconds = 60.0; // for one restore: a few milliseconds, even with the sanitizers
constexpr double sampleRates[] { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int blockSizes[] { 1, 17, 64, 512, 4096, StressScenario::randomBlockSize };

// Waits off the message thread, for a thread that needs the message thread to make progress.
bool waitUntil (const std::function<bool()>& isDone, double limitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (limitSeconds);
    while (! isDone())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace

TEST (HostStress, AutomationBypassAndStateRestoreWhileRendering)
{
    juce::String error;
    auto plugin = velora::host::loadPlugin (error);
    ASSERT_NE (plugin, nullptr) << error;

    // A second thread saves and restores the state all the while, as a host's autosave and undo would.
    std::atomic<bool> rendering { true }, stateThreadFinished { false };
    std::atomic<int> restores { 0 };
    std::thread stateThread ([&] {
        juce::MemoryBlock first, latest;
        plugin->getStateInformation (first);
        while (rendering)
        {
            // Restore alternately what was just saved and the state of the start.
            plugin->getStateInformation (latest);
            const auto& state = (restores % 2 == 0) ? latest : first;
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        stateThreadFinished = true;
    });

    // The audio thread renders. The message thread (this one) keeps its loop running until both threads are done:
    // each save and restore waits for the message-thread lock, so the state thread can only finish while messages
    // are delivered, also after rendering has ended.
    //
    // However the two threads are scheduled, restores happen all through the render: before each run, the audio thread
    // waits for the state thread to finish a restore it has not seen yet. Bounded, like every wait here.
    std::vector<velora::testing::StressReport> reports;
    std::atomic<bool> stateThreadKeptUp { true };
    std::thread audioThread ([&] {
        StressScenario scenario (*plugin, 20261213);
        auto restoresSeen = 0;
        for (const auto blockSize : blockSizes)
        {
            for (const auto sampleRate : sampleRates) // each rate prepared on top of the last, no release between
            {
                if (stateThreadKeptUp && ! waitUntil ([&] { return restores > restoresSeen; }, restoreWaitSeconds))
                    stateThreadKeptUp = false; // reported below; the render goes on without waiting again
                restoresSeen = restores;
                reports.push_back (scenario.run (sampleRate, blockSize, secondsPerRun));
            }
        }
        rendering = false;
    });

    if (! velora::host::runMessagesUntil ([&] { return ! rendering && stateThreadFinished; }, timeoutSeconds))
    {
        // A thread is stuck (a deadlock or a runaway render): report it and end the run now rather than hang CI.
        ADD_FAILURE() << "rendering or the state thread did not finish within " << timeoutSeconds << " s ("
                      << (rendering ? "still rendering" : "state thread stuck") << ", " << restores.load()
                      << " restores)";
        std::cout.flush();
        std::_Exit (EXIT_FAILURE);
    }
    audioThread.join();
    stateThread.join();

    size_t run = 0;
    for (const auto blockSize : blockSizes)
    {
        for (const auto sampleRate : sampleRates)
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, block size " << blockSize);
            const auto& report = reports[run++];
            EXPECT_EQ (report.nonFinite, 0);
            EXPECT_EQ (report.subnormal, 0);
            EXPECT_LT (report.peak, peakBound);
            EXPECT_GE (report.samples, (juce::int64) (secondsPerRun * sampleRate));
        }
    }

    plugin->releaseResources();
    EXPECT_TRUE (stateThreadKeptUp) << "the state thread stopped restoring while the audio thread rendered";
    EXPECT_GE (restores.load(), (int) reports.size());
}
