#pragma once

namespace gameclock::hourglow {

/// The whole of hourglow, run by its main(): the one entry point that the
/// clocks' shared library shows for it. Gives the exit code.
[[gnu::visibility("default")]] int RunHourglow(int argc, char** argv);

}  // namespace gameclock::hourglow
