#include <benchmark/benchmark.h>

#include "editor/VeloraDozororizEditor.h"

// What the open editor costs while it idles: each 30 Hz tick repaints only the visualiser (opaque, 120 x 120) and
// any read-out whose text changed, never the whole 800 x 620 window. These cases price both, so the saving shows.
namespace
{
struct EditorFixture
{
    juce::ScopedJuceInitialiser_GUI framework;
    VeloraDozororizProcessor processor;
    VeloraDozororizEditor editor { processor };
};

void wholeWindowPaint (benchmark::State& state)
{
    EditorFixture fixture;
    for (auto _ : state)
    {
        auto image = fixture.editor.createComponentSnapshot (fixture.editor.getLocalBounds());
        benchmark::DoNotOptimize (image);
    }
}

void idleTick (benchmark::State& state)
{
    EditorFixture fixture;
    auto* visualizer = dynamic_cast<DozororizVisualizer*> (fixture.editor.getChildComponent (0));
    if (visualizer == nullptr)
    {
        state.SkipWithError ("the visualiser is not the first child");
        return;
    }

    fixture.processor.outputLevel = 0.3f;
    for (auto _ : state)
    {
        fixture.editor.timerCallback();
        visualizer->advance();
        auto image = visualizer->createComponentSnapshot (visualizer->getLocalBounds());
        benchmark::DoNotOptimize (image);
    }
}
} // namespace

BENCHMARK (wholeWindowPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleTick)->Unit (benchmark::kMicrosecond);
