#pragma once

#include <string>
#include <vector>

#include "core/quiz.h"

namespace gameclock::testing {

/// The study window's widths, px: its upper row ends at 322, and the quiz
/// line has the "N" button on its left and a margin.
inline constexpr QuizWidthRule kStudyWindowWidths{325, 40};

/// The study window as the strip sees it. The quiz line is measured at 8 px a byte;
/// the window starts as designed: 610 wide, the strip visible.
class RecordingQuizView : public QuizView {
  public:
    void SetStripVisible(bool v) override { visible = v; }
    void SetQuizCaption(const std::string& line) override {
        caption = line;
        ++captions;
    }
    int QuizLabelWidth() const override { return static_cast<int>(caption.size()) * 8; }
    void SetClientWidth(int w) override { width = w; }
    void ShowQuizError(const std::string& message) override { errors.push_back(message); }

    bool visible = true;
    std::string caption = "design caption";
    int captions = 0;
    int width = 610;
    std::vector<std::string> errors;
};

}  // namespace gameclock::testing
