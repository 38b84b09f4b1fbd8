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

QuizStrip::QuizStrip(QuizView& view, std::string path)
    : view_(view), path_(std::move(path)), seed_(HighResolutionSeed) {}

std::string QuizStrip::PickQuizLine() {
    if (!FileExists(path_)) {
        QuizMode_ = false;
        view_.SetStripVisible(false);
        return {};
    }
    QuizMode_ = true;
    const StringList entries = ReadTextLines(path_);
    if (entries.empty()) {
        return {};
    }
    std::mt19937_64 generator(seed_());
    std::uniform_int_distribution<std::size_t> index(0, entries.size() - 1);
    return QuizLineText(entries[index(generator)]);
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
