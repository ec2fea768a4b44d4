#pragma once

/**
    The frequency sweep: glides the tone generator's main frequency from a start to an end frequency along a raised
    cosine (slow at both ends, fastest halfway), once or in a loop. Audio thread only.
*/
class FrequencySweep
{
public:
    /** Starts a glide from its beginning; a running sweep starts over with the new settings. */
    void start (float startHz, float endHz, float seconds, bool loop) noexcept;

    /** Ends the sweep; its settings are kept. */
    void stop() noexcept;

    /** True while the sweep drives the tone generator. */
    bool isRunning() const noexcept { return sweepEnabled && sweepActive; }

    /** True once a sweep was started and not stopped since, also after a glide without loop has ended. */
    bool isEnabled() const noexcept { return sweepEnabled; }

    /** Moves the glide on by one block and returns the frequency to apply for the next block, Hz. */
    float advance (double blockSeconds) noexcept;

    double getElapsedSeconds() const noexcept { return sweepElapsed; }

private:
    bool sweepEnabled = false;
    bool sweepActive = false;
    bool sweepLoop = false;
    float sweepStartHz = 432.0f;
    float sweepEndHz = 528.0f;
    float sweepSeconds = 60.0f;
    double sweepElapsed = 0.0;
};
