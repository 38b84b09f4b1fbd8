// hourglow: the game clock of 하운검협록 as a small borderless window.
#include "clockwindow/clockprogram.h"
#include "hourglow/hourglowwindow.h"

int main(int argc, char** argv) {
    return RunClockProgram<HourglowWindow>(argc, argv, "하운검협록-시간");
}
