#pragma once

/**
    The session timer: lets the sound run for a chosen length, then fades the whole output out on a raised cosine
    over the closing fade and mutes it until the session is stopped or started again. Audio thread only.
*/
class SessionTimer
{
public:
    /** Begins a fresh session of the given length (seconds, above 0) from any state. */
    void start (float lengthSeconds) noexcept;

    /** Ends the session from any state; the output sounds again. The length is kept. */
    void stop() noexcept;

    /** Moves the clock on by one block and returns the gain that the whole block is multiplied by. */
    float advance (double blockSeconds) noexcept;

    bool isEnabled() const noexcept { return sessionEnabled; }
    bool isRunning() const noexcept { return sessionRunning; }
    bool isFinished() const noexcept { return sessionFinished; }
    float getLengthSeconds() const noexcept { return sessionSeconds; }
    double getElapsedSeconds() const noexcept { return sessionElapsed; }

    /** Whole seconds left before the closing fade while the clock runs (0 during the fade); -1 when it does not run. */
    int getSecondsRemaining() const noexcept;

    static constexpr float closingFadeSeconds = 30.0f;

private:
    bool sessionEnabled = false;
    bool sessionRunning = false;
    bool sessionFinished = false;
    float sessionSeconds = 1800.0f;
    float sessionFadeSeconds = closingFadeSeconds;
    double sessionElapsed = 0.0;
};
