// quizglow: the game clock of 하운검협록 with a quiz strip for studying.
#include "clockwindow/clockprogram.h"
#include "quizglow/quizglowwindow.h"

int main(int argc, char** argv) {
    return RunClockProgram<QuizglowWindow>(argc, argv, "포롱벨+문답족보-하운검협록");
}
