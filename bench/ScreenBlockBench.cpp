// Timings of saving and restoring screen blocks, as the menu and the options
// do: the chart's area taken before the menu and put back afterwards, the
// zoom's frame moved across the chart, the identify circle shown and hidden.
#include <benchmark/benchmark.h>

#include <string>

#include "screen/VirtualScreen.h"

namespace {

// A screen in the chart's mode with what a chart puts on it: the horizon,
// lines, points and a panel of text.
nv::VirtualScreen chartLikeScreen() {
    nv::VirtualScreen s;
    s.setScreen(2);
    s.circle(320, 95, 200, 1);
    for (int i = 0; i < 60; ++i) {
        s.pset(150 + (i * 37) % 340, 20 + (i * 53) % 150);
    }
    s.draw("BM320,95 U80 BM320,95 R160 BM200,40 F30 E20");
    for (int row = 1; row <= 23; row += 2) {
        s.locate(row, 1);
        s.printText("AR 12h 34m  DEC +45");
    }
    s.locate(24, 60);
    s.printText("MADRID 1988");
    return s;
}

// The chart's area taken from one screen and put on another, as the menu
// takes it before showing itself and the options put it back. The target
// alternates between the chart and a clear screen (a put combines by
// exclusive or), so every iteration does the same work.
void menuRoundTrip(benchmark::State& state) {
    const nv::VirtualScreen chart = chartLikeScreen();
    nv::VirtualScreen target;
    target.setScreen(2);
    nv::ScreenBlock saved;
    for (auto _ : state) {
        chart.getBlock(0, 0, 639, 190, saved);
        target.putBlock(0, 0, saved);
        benchmark::DoNotOptimize(target.changeCount());
    }
}
BENCHMARK(menuRoundTrip)->Unit(benchmark::kMicrosecond);

void menuGet(benchmark::State& state) {
    const nv::VirtualScreen chart = chartLikeScreen();
    nv::ScreenBlock saved;
    for (auto _ : state) {
        chart.getBlock(0, 0, 639, 190, saved);
        benchmark::DoNotOptimize(saved.width);
    }
}
BENCHMARK(menuGet)->Unit(benchmark::kMicrosecond);

void menuPut(benchmark::State& state) {
    const nv::VirtualScreen chart = chartLikeScreen();
    nv::VirtualScreen target;
    target.setScreen(2);
    nv::ScreenBlock saved;
    chart.getBlock(0, 0, 639, 190, saved);
    for (auto _ : state) {
        target.putBlock(0, 0, saved);
        benchmark::DoNotOptimize(target.changeCount());
    }
}
BENCHMARK(menuPut)->Unit(benchmark::kMicrosecond);

// The zoom's frame (319 x 95, taken at x = 160) put at a place whose left
// edge falls inside a byte, as the cursor moves it.
void zoneFramePut(benchmark::State& state) {
    nv::VirtualScreen s = chartLikeScreen();
    nv::ScreenBlock frame;
    s.getBlock(160, 47, 478, 141, frame);
    for (auto _ : state) {
        s.putBlock(83, 51, frame);
        benchmark::DoNotOptimize(s.changeCount());
    }
}
BENCHMARK(zoneFramePut)->Unit(benchmark::kMicrosecond);

// The identify circle (11 x 5) put by exclusive or at an odd place: once
// to show it, once to hide it.
void markPut(benchmark::State& state) {
    nv::VirtualScreen s = chartLikeScreen();
    s.circle(10, 10, 5, 1);
    nv::ScreenBlock mark;
    s.getBlock(5, 8, 15, 12, mark);
    for (auto _ : state) {
        s.putBlock(203, 77, mark);
        s.putBlock(203, 77, mark);
        benchmark::DoNotOptimize(s.changeCount());
    }
    state.SetLabel("shown and hidden");
}
BENCHMARK(markPut)->Unit(benchmark::kNanosecond);

}  // namespace
