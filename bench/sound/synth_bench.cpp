// The sound build step must stay well under two minutes on two cores. These
// measure its two costs on one core: rendering a recipe and encoding it.
#include <benchmark/benchmark.h>

#include "synth/mp3_writer.h"
#include "synth/recipes.h"

namespace {

const char* const kMusic[] = {
    "scene1.mp3",    "scene2.mp3",     "scene3.mp3",      "scene4.mp3",
    "bosslevel.mp3", "bonuslevel.mp3", "wobbetfinal.mp3", "forest_birds_ambience.mp3"};

void renderMusic(benchmark::State& state) {
    const char* name = kMusic[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(synth::recipes().at(name)());
}
BENCHMARK(renderMusic)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void renderAllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& [name, make] : synth::recipes())
            if (name.rfind("soundfx/", 0) == 0) benchmark::DoNotOptimize(make());
}
BENCHMARK(renderAllEffects)->Unit(benchmark::kMillisecond);

void encodeMinuteOfStereo(benchmark::State& state) {
    synth::Sound s = synth::Sound::stereo(60.0);
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] = s.right[i] = 0.3f * static_cast<float>((i % 100) / 50.0 - 1.0);
    for (auto _ : state) benchmark::DoNotOptimize(synth::encodeMp3(s, 160));
}
BENCHMARK(encodeMinuteOfStereo)->Unit(benchmark::kMillisecond);

}  // namespace
