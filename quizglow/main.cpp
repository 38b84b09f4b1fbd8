// quizglow: the game clock of 하운검협록 with a quiz strip for studying.
#include "quizglow/quizglowprogram.h"

using gameclock::quizglow::RunQuizglow;

int main(int argc, char** argv) {
    return RunQuizglow(argc, argv);
}
