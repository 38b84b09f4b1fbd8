/*
 * Runs the shared clock program with HourglowWindow as its window and returns its exit code.
 */
#include "hourglow/hourglowprogram.h"

#include "clockwindow/clockprogram.h"
#include "hourglow/hourglowwindow.h"

namespace gameclock::hourglow {

int RunHourglow(int argc, char** argv) {
    return clockwindow::RunClockProgram<HourglowWindow>(argc, argv, "하운검협록-시간");
}

}  // namespace gameclock::hourglow
