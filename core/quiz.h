#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "filesearch.h"
#include "reportonce.h"

/// The quiz strip of the study clock: a random line of the question-and-answer
/// file "./lunexa.quiz", picked anew on request and once a minute in quiz mode.
namespace gameclock {

/// How the study window's width follows its quiz line: the window's own
/// numbers, px.
struct QuizWidthRule {
    int min_width = 0;     // narrowest client width
    int label_margin = 0;  // room beside the quiz line: the button on its left and a margin
};

/// Longest quiz line the strip gets, in characters; a longer one is cut there
/// and ends in "…". Still far wider than any screen (about 10,000 px), while a
/// megabyte line would take seconds to measure and a window millions of pixels
/// wide, whose backing store alone takes gigabytes.
inline constexpr std::size_t kMaxQuizLineChars = 1000;

/// The study window's client width for a quiz label `label_width` px wide
/// (label_width >= 0): the label plus the margin, at least the narrowest
/// width. No upper limit, so a line wider than the screen makes the window
/// wider than the screen.
constexpr int FitQuizWidth(int label_width, QuizWidthRule rule) {  // [rule.min_width, ...)
    return std::max(label_width + rule.label_margin, rule.min_width);
}

/// A quiz entry as the strip shows it: every "//" removed, nothing put in its
/// place, the blanks around it kept ("문제 // 답" gives "문제  답"). A single
/// "/" stays.
std::string QuizLineText(std::string_view entry);

/// `path` made absolute against the working directory, "." and ".." parts
/// dropped (links are not resolved): the name a message gives a file found
/// at "./name". `path` itself when there is no working directory.
std::string AbsolutePath(const std::string& path);

/// The seed the pick draws with: the high-resolution clock's count now.
std::uint64_t HighResolutionSeed();

/// What the quiz strip changes on the study window; the window implements it
/// with its strip, the quiz line and its own size.
class QuizView {
  public:
    virtual ~QuizView() = default;
    /// Shows or hides the strip.
    virtual void SetStripVisible(bool visible) = 0;
    /// Makes `line` the quiz line's caption, drawn as written; the line sizes
    /// itself to it.
    virtual void SetQuizCaption(const std::string& line) = 0;
    /// The quiz line's width in its font, px, [0, ...).
    virtual int QuizLabelWidth() const = 0;
    /// Sets the window's client width, keeping its left edge and its height.
    virtual void SetClientWidth(int width) = 0;
    /// A pick failed (the quiz file exists but cannot be read); shows the
    /// message in the error box.
    virtual void ShowQuizError(const std::string& message) = 0;
};

/// Quiz mode and the picks of the study window's strip.
///
/// QuizMode is false at construction. Every pick sets it to whether the quiz
/// file exists; ToggleQuizMode flips it. A pick never shows the strip: only
/// ShowStripForMode does (when the window is shown and after ToggleQuizMode).
/// A pick that finds no file hides the strip itself.
class QuizStrip {
  public:
    /// `view` must outlive the strip; `widths` are the window's; `quiz` is
    /// where each pick looks for the quiz file (only kQuizPath unless given).
    QuizStrip(QuizView& view, QuizWidthRule widths,
              FileSearch quiz = FileSearch(std::string(kQuizPath)));

    /// One pick. When the file is found nowhere: QuizMode := false, the strip is
    /// hidden and the result is empty; nothing is reported. Otherwise QuizMode
    /// := true before the file is read anew, the generator is re-seeded from
    /// the seed source, and one entry is drawn uniformly and returned with
    /// QuizLineText, cut to kMaxQuizLineChars. A file without entries gives
    /// the empty text. Throws FileError, naming the file by its absolute path,
    /// when the file exists but cannot be read (QuizMode stays on).
    std::string PickQuizLine();

    /// Sets the window's client width from the quiz line's width
    /// (gameclock::FitQuizWidth with the window's widths).
    void FitQuizWidth();

    /// A request for another line ("N", double-clicks, "다른문제보기", and the
    /// first pick while the window is created): the pick becomes the quiz
    /// line's caption, then the width is fitted. A failed pick is always
    /// reported and leaves the line and the width as they were.
    void ShowNextQuestion();

    /// The tick's quiz step for its HHMMSS number t: while QuizMode is on and
    /// t is on second 00, as ShowNextQuestion, except that a failure already
    /// reported is not reported again until a pick has succeeded.
    void OnSecond(std::int32_t t);

    /// Shows the strip exactly when QuizMode is on.
    void ShowStripForMode();

    /// "시계모드/문답+": flips QuizMode, then ShowStripForMode.
    void ToggleQuizMode();

    bool QuizMode() const { return quiz_mode_; }
    const FileSearch& QuizFile() const { return quiz_; }

    /// Where each pick takes its seed; HighResolutionSeed unless set.
    void SetSeedSource(std::function<std::uint64_t()> source) { seed_ = std::move(source); }

    /// How a pick tests whether the quiz file exists; FileExists unless set.
    void SetFileExists(std::function<bool(const std::string&)> exists) {
        file_exists_ = std::move(exists);
    }

  private:
    /// Pick, caption, fit. `always_report` false: a failure with the message
    /// reported last is not reported again.
    void PickAndShow(bool always_report);

    QuizView& view_;
    QuizWidthRule widths_;
    FileSearch quiz_;
    std::function<std::uint64_t()> seed_;
    std::function<bool(const std::string&)> file_exists_;
    bool quiz_mode_ = false;
    ReportOnce failures_;
};

}  // namespace gameclock
