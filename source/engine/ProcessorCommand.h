#pragma once

#include <cstdint>

/**
    A request from the editor to the audio thread. The editor never writes the running state (voices, sweep,
    session) itself: it queues one of these, and the audio callback applies it at the start of its next block.
*/
struct ProcessorCommand
{
    enum class Type : std::uint8_t
    {
        strikeResonator, // value1: velocity 0..1
        stopResonator,
        stopAllSources,
        startSession, // value1: length in seconds
        stopSession,
        startSweep, // value1: start Hz, value2: end Hz, value3: seconds, flag: loop
        stopSweep
    };

    Type type = Type::stopResonator;
    float value1 = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;
    bool flag = false;
};
