/*
 * Runs the shared clock program with QuizglowWindow as its window and returns its exit code.
 */
#include "quizglow/quizglowprogram.h"

#include "clockwindow/clockprogram.h"
#include "quizglow/quizglowwindow.h"

namespace gameclock::quizglow {

int RunQuizglow(int argc, char** argv) {
    return clockwindow::RunClockProgram<QuizglowWindow>(argc, argv, "포롱벨+문답족보-하운검협록");
}

}  // namespace gameclock::quizglow
