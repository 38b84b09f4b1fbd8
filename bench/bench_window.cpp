// What each clock program does once a second with its widgets, on the
// offscreen platform: the tick, the texts set, and the repaint it causes.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "core/clock.h"
#include "hourglow/hourglowwindow.h"
#include "quizglow/quizglowwindow.h"
#include "widgets/drawing/fonts.h"

namespace {

using namespace gameclock;

// One second of `Window` after the other, from 00:00:00 on, each painted.
template <typename Window>
void BM_SecondOfWindow(benchmark::State& state) {
    FakeClock clock(LocalTime{2026, 12, 19, 0, 0, 0, 0});
    Window window(clock, ProgramFiles("/nonexistent"));
    window.StartTimer();
    window.show();
    QApplication::processEvents();
    int s = 0;
    for (auto _ : state) {
        s = (s + 1) % 86400;
        clock.Set(LocalTime{2026, 12, 19, s / 3600, s / 60 % 60, s % 60, 0});
        window.OnSecond();
        QApplication::processEvents();
    }
}
BENCHMARK_TEMPLATE(BM_SecondOfWindow, hourglow::HourglowWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SecondOfWindow, quizglow::QuizglowWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    drawing::RegisterFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
