// Reading the users' files: the alarm list at each arming, the quiz file at
// each pick (once a minute), in code page 949 as users write them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/alarms.h"
#include "core/quiz.h"
#include "core/textfile.h"

namespace {

using namespace gameclock;

// 문제, 답 and 현실시간 예제 in code page 949.
constexpr std::string_view kQuestion = "\xB9\xAE\xC1\xA6";
constexpr std::string_view kAnswer = "\xB4\xE4";
constexpr std::string_view kTitle = "\xC7\xF6\xBD\xC7\xBD\xC3\xB0\xA3 \xBF\xB9\xC1\xA6";

/// A file in the temporary folder, removed when the benchmark program ends.
class BenchFile {
  public:
    BenchFile(const std::string& name, const std::string& bytes)
        : path_((std::filesystem::temp_directory_path() /
                 ("gameclock-bench-" + std::to_string(::getpid()) + "-" + name))
                    .string()) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

/// A full alarm list: a header and 100 alarms with Korean titles.
const BenchFile& AlarmList100() {
    static const BenchFile kFile("alarms", [] {
        std::string bytes = "no|kind|start|end|weekday|title|message|\r\n";
        for (int i = 1; i <= kAlarmSlots; ++i) {
            const std::string n = std::to_string(i);
            const std::string hour = std::to_string(i % 24);
            bytes.append(n).append("|7|").append(hour).append(":00|").append(hour);
            bytes.append(":30|0|").append(kTitle).append(" ").append(n).append("|");
            bytes.append(kQuestion).append("//").append(kAnswer).append("|\r\n");
        }
        return bytes;
    }());
    return kFile;
}

/// A quiz file of `bytes` bytes, lines like "문제 123 // 답 123".
std::string QuizBytes(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text.append(kQuestion).append(" ").append(n).append(" // ");
        text.append(kAnswer).append(" ").append(n).append("\r\n");
    }
    return text;
}

const BenchFile& Quiz1MB() {
    static const BenchFile kFile("quiz1mb", QuizBytes(1u << 20));
    return kFile;
}

/// The largest quiz the reader takes whole: a million short lines, 16 MB.
const BenchFile& QuizMillionLines() {
    static const BenchFile kFile("quizmillion", [] {
        std::string text;
        for (int i = 0; i < 1'000'000; ++i) {
            text.append("q").append(std::to_string(i % 100000)).append("//a\r\n");
        }
        return text;
    }());
    return kFile;
}

void BM_ReadTextLinesAlarmList100(benchmark::State& state) {
    const std::string& path = AlarmList100().Path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadTextLines(path));
    }
}
BENCHMARK(BM_ReadTextLinesAlarmList100)->Unit(benchmark::kMicrosecond);

/// The arming's read: lines 0 to 100 into the table.
void BM_LoadAlarmList100(benchmark::State& state) {
    const std::string& path = AlarmList100().Path();
    AlarmTable table;
    for (auto _ : state) {
        LoadAlarmList(table, path);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LoadAlarmList100)->Unit(benchmark::kMicrosecond);

void BM_ReadTextLinesQuiz1MB(benchmark::State& state) {
    const std::string& path = Quiz1MB().Path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadTextLines(path));
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_ReadTextLinesQuiz1MB)->Unit(benchmark::kMillisecond);

// The study window's widths, px.
constexpr QuizWidthRule kQuizWidths{325, 40};

class NullQuizView final : public QuizView {
  public:
    void SetStripVisible(bool) override {}
    void SetQuizCaption(const std::string& line) override { benchmark::DoNotOptimize(line); }
    int QuizLabelWidth() const override { return 0; }
    void SetClientWidth(int) override {}
    void ShowQuizError(const std::string&) override {}
};

/// The minute's quiz pick: the file read anew, one line drawn and decoded.
void BM_PickQuizLine(benchmark::State& state, const BenchFile& (*file)()) {
    NullQuizView view;
    QuizStrip strip(view, kQuizWidths, file().Path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(strip.PickQuizLine());
    }
}
BENCHMARK_CAPTURE(BM_PickQuizLine, quiz_1MB, Quiz1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickQuizLine, million_lines, QuizMillionLines)->Unit(benchmark::kMillisecond);

/// Decoding a megabyte of code page 949, and of bytes that are none.
void BM_DecodeText(benchmark::State& state, bool junk) {
    const std::string bytes = junk ? std::string(1u << 20, '\xFF') : QuizBytes(1u << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeText(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecodeText, cp949_1MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeText, junk_1MB, true)->Unit(benchmark::kMillisecond);

}  // namespace
