// hourglow: the game clock of 하운검협록 as a small borderless window.
#include "hourglow/hourglowprogram.h"

using gameclock::hourglow::RunHourglow;

int main(int argc, char** argv) {
    return RunHourglow(argc, argv);
}
