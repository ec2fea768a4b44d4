#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs with the framework initialised, as it is inside a host: the message manager exists, so parameter
// trees, timers and components behave as they do in the plug-in.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
