// The quiz pick: whatever the file holds, a pick shows one of its lines with
// every "//" removed, cut to a size a window can take, and leaves quiz mode on.
#include <cstdint>
#include <string>

#include "core/quiz.h"
#include "core/text.h"
#include "core/textfile.h"
#include "fuzzfile.h"

namespace {

using namespace gameclock;
using fuzz::Require;

class CheckingQuizView final : public QuizView {
  public:
    void SetStripVisible(bool v) override { visible = v; }
    void SetQuizCaption(const std::string& line) override { caption = line; }
    int QuizLabelWidth() const override { return static_cast<int>(caption.size()); }
    void SetClientWidth(int w) override {
        Require(w >= kQuizMinWidth);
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

    CheckingQuizView view;
    QuizStrip strip(view, path);
    std::uint64_t seed = size;
    strip.SetSeedSource([&seed] { return seed++; });
    for (int pick = 0; pick < 4; ++pick) {
        const std::string line = strip.PickQuizLine();
        Require(strip.QuizMode());
        Require(line.find("//") == std::string::npos);
        Require(ShortenText(line, kMaxQuizLineChars) == line);
        bool found = lines.empty() && line.empty();
        for (const auto& entry : lines) {
            found = found || ShortenText(QuizLineText(entry), kMaxQuizLineChars) == line;
        }
        Require(found);
    }
    // The window's requests and its minute steps, then the mode switch twice.
    strip.FormCreate();
    strip.Timer1Step(120000);
    strip.Button2Click();
    Require(view.errors == 0);
    Require(view.width == FitQuizWidth(static_cast<int>(view.caption.size())));
    strip.N3Click();
    Require(!strip.QuizMode() && !view.visible);
    strip.N3Click();
    Require(strip.QuizMode() && view.visible);
    return 0;
}
