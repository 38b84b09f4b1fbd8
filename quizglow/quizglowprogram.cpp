#include "quizglow/quizglowprogram.h"

#include "clockwindow/clockprogram.h"
#include "quizglow/quizglowwindow.h"

int RunQuizglow(int argc, char** argv) {
    return RunClockProgram<QuizglowWindow>(argc, argv, "포롱벨+문답족보-하운검협록");
}
