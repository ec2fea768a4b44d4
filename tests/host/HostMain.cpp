#include <gtest/gtest.h>

#include <iostream>

#include "PluginHost.h"
#include "RenderCommand.h"

// Without arguments (or with GoogleTest's own), runs the host-level tests against the bundle built beside this
// program. "render ..." renders audio from a bundle into a WAV file instead; "--help" says how.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;

    if (argc > 1 && juce::String (argv[1]) == "render")
        return velora::host::runRenderCommand (juce::StringArray (argv + 2, argc - 2), std::cout, std::cerr);

    if (argc > 1 && juce::String (argv[1]) == "--help")
    {
        std::cout << velora::host::renderUsage();
        return 0;
    }

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
