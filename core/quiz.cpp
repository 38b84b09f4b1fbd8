#include "quiz.h"

#include <chrono>
#include <random>

#include "errors.h"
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

QuizStrip::QuizStrip(QuizView& view, FileSearch quiz)
    : view_(view),
      quiz_(std::move(quiz)),
      seed_(HighResolutionSeed),
      file_exists_([](const std::string& p) { return FileExists(p); }) {}

std::string QuizStrip::PickQuizLine() {
    const auto path = quiz_.Find(file_exists_);
    if (!path) {
        QuizMode_ = false;
        view_.SetStripVisible(false);
        return {};
    }
    QuizMode_ = true;
    // Only the drawn entry is decoded: a quiz file of a million lines costs a
    // read, not a million strings, every minute.
    const TextFileLines entries(*path);
    if (entries.empty()) {
        return {};
    }
    std::mt19937_64 generator(seed_());
    std::uniform_int_distribution<std::size_t> index(0, entries.size() - 1);
    return ShortenText(QuizLineText(entries[index(generator)]), kMaxQuizLineChars);
}

void QuizStrip::FitQuizWidth() {
    view_.SetClientWidth(gameclock::FitQuizWidth(view_.QuizLabelWidth()));
}

void QuizStrip::NewLine(bool repeat_error) {
    std::string line;
    try {
        line = PickQuizLine();
    } catch (const Error& e) {
        // The minute refresh would otherwise raise the same box every minute.
        if (repeat_error || shown_error_ != e.what()) {
            shown_error_ = e.what();
            view_.ShowQuizError(e.what());
        }
        return;
    }
    shown_error_.reset();
    view_.SetQuizCaption(line);
    FitQuizWidth();
}

void QuizStrip::Button2Click() {
    NewLine(true);
}

void QuizStrip::Timer1Step(std::int32_t t) {
    if (QuizMode_ && t % 100 == 0) {
        NewLine(false);
    }
}

void QuizStrip::ModeChange() {
    view_.SetStripVisible(QuizMode_);
}

void QuizStrip::N3Click() {
    QuizMode_ = !QuizMode_;
    ModeChange();
}

}  // namespace gameclock
