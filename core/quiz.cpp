/*
 * Draws a random entry from the quiz file and passes it to the study window through QuizView.
 * Requests by the user and the tick on second 00 share PickAndShow, which picks, sets the caption
 * and then fits the width. quiz_mode_ links the paths: each pick sets it to whether the file was
 * found, ToggleQuizMode flips it, and OnSecond does nothing while it is off.
 */
#include "quiz.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "errors.h"
#include "os.h"
#include "text.h"
#include "textfile.h"

namespace gameclock {

std::string QuizLineText(std::string_view entry) {
    return ReplaceAll(entry, "//", "");
}

std::uint64_t HighResolutionSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::string AbsolutePath(const std::string& path) {
    // With an error code, absolute() reports a failing lookup here instead of throwing.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(os::PathFromUtf8(path), error);
    return error ? path : os::Utf8FromPath(absolute.lexically_normal());
}

QuizStrip::QuizStrip(QuizView& view, QuizWidthRule widths, FileSearch quiz)
    : view_(view),
      widths_(widths),
      quiz_(std::move(quiz)),
      seed_(HighResolutionSeed),
      file_exists_([](const std::string& p) { return FileExists(p); }) {}

std::string QuizStrip::PickQuizLine() {
    const auto path = quiz_.Find(file_exists_);
    // A missing file is not a failure: PickAndShow goes on with the empty text, clearing the
    // caption and the remembered failure.
    if (!path) {
        quiz_mode_ = false;
        view_.SetStripVisible(false);
        return {};
    }
    quiz_mode_ = true;
    // Only the drawn entry is decoded: a quiz file of a million lines costs a
    // read, not a million strings, every minute.
    const TextFileLines entries(AbsolutePath(*path));
    // Without this check, size() - 1 would wrap around to a huge upper bound.
    if (entries.empty()) {
        return {};
    }
    std::mt19937_64 generator(seed_());
    std::uniform_int_distribution<std::size_t> index(0, entries.size() - 1);
    return ShortenText(QuizLineText(entries[index(generator)]), kMaxQuizLineChars);
}

void QuizStrip::FitQuizWidth() {
    view_.SetClientWidth(gameclock::FitQuizWidth(view_.QuizLabelWidth(), widths_));
}

void QuizStrip::PickAndShow(bool always_report) {
    std::string line;
    try {
        line = PickQuizLine();
    } catch (const Error& e) {
        // The minute refresh would otherwise raise the same box every minute;
        // a line the user asks for is always answered.
        if (always_report) {
            failures_.Clear();
        }
        if (failures_.IsNews(e.what())) {
            view_.ShowQuizError(e.what());
        }
        // Leaves before the caption and width are touched, so the previous line stays up.
        return;
    }
    failures_.Clear();
    view_.SetQuizCaption(line);
    // Must follow the caption, as the label's width comes from the new text.
    FitQuizWidth();
}

void QuizStrip::ShowNextQuestion() {
    PickAndShow(true);
}

void QuizStrip::OnSecond(std::int32_t t) {
    // t is HHMMSS, so the last two digits are the seconds: 120500 picks, 120501 does not.
    if (quiz_mode_ && t % 100 == 0) {
        PickAndShow(false);
    }
}

void QuizStrip::ShowStripForMode() {
    view_.SetStripVisible(quiz_mode_);
}

void QuizStrip::ToggleQuizMode() {
    quiz_mode_ = !quiz_mode_;
    ShowStripForMode();
}

}  // namespace gameclock
