#pragma once

namespace gameclock::quizglow {

/// The whole of quizglow, run by its main(): the one entry point that the
/// clocks' shared library shows for it. Gives the exit code.
[[gnu::visibility("default")]] int RunQuizglow(int argc, char** argv);

}  // namespace gameclock::quizglow
