// The quiz pick: whatever the file holds, a pick shows one of its lines with
// every "//" removed, cut to a size a window can take, and leaves quiz mode on.
#include <cstdint>
#include <set>
#include <string>

#include "core/quiz.h"
#include "core/text.h"
#include "core/textfile.h"
#include "fuzzfile.h"
#include "tests/core/quiztesting.h"

namespace {

using namespace gameclock;
using fuzz::Require;
using gameclock::testing::kStudyWindowWidths;

class CheckingQuizView final : public QuizView {
  public:
    void SetStripVisible(bool v) override { visible = v; }
    void SetQuizCaption(const std::string& line) override { caption = line; }
    int QuizLabelWidth() const override { return static_cast<int>(caption.size()); }
    void SetClientWidth(int w) override {
        Require(w >= kStudyWindowWidths.min_width);
        width = w;
    }
    void ShowQuizError(const std::string&) override { ++errors; }

    bool visible = false;
    std::string caption;
    int width = 0;
    int errors = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzFile file;
    const std::string& path = file.Write(fuzz::Bytes(data, size));
    const StringList lines = ReadTextLines(path);

    std::set<std::string> shown;
    for (const auto& entry : lines) {
        shown.insert(ShortenText(QuizLineText(entry), kMaxQuizLineChars));
    }
    if (lines.empty()) {
        shown.insert("");
    }

    CheckingQuizView view;
    QuizStrip strip(view, kStudyWindowWidths, path);
    std::uint64_t seed = size;
    strip.SetSeedSource([&seed] { return seed++; });
    // Two picks by the window's request, then the minute step.
    strip.ShowNextQuestion();
    Require(strip.QuizMode() && view.errors == 0);
    Require(shown.count(view.caption) == 1);
    Require(view.caption.find("//") == std::string::npos);
    Require(view.width == FitQuizWidth(static_cast<int>(view.caption.size()), kStudyWindowWidths));
    strip.OnSecond(120000);
    Require(shown.count(view.caption) == 1);
    // The mode switch, twice.
    strip.ToggleQuizMode();
    Require(!strip.QuizMode() && !view.visible);
    strip.ToggleQuizMode();
    Require(strip.QuizMode() && view.visible);
    return 0;
}
