#include "hourglow/hourglowprogram.h"

#include "clockwindow/clockprogram.h"
#include "hourglow/hourglowwindow.h"

int RunHourglow(int argc, char** argv) {
    return RunClockProgram<HourglowWindow>(argc, argv, "하운검협록-시간");
}
