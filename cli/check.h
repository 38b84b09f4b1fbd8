#pragma once

#include <ostream>
#include <string>

#include "core/filesearch.h"

/// `gameclock check [FILE]`: a linter for hand-written alarm lists.
namespace gameclock::cli {

/// Checks the alarm list found first in the places of `list` and writes one line per finding to
/// `out` in the compiler convention `FILE:LINE: error|warning: message`, lines counted from 1 (the
/// header is line 1). Errors are what makes the programs' load fail (a missing field, a number
/// field that is no integer, a file that cannot be read or does not exist); warnings are alarms
/// that load but never fire or fire otherwise than they seem to. Without errors a last line sums up
/// the alarms by kind, naming the file. A list found nowhere is one error naming every place.
/// Returns the exit status: 1 when there is an error, else 0.
int RunCheck(const FileSearch& list, std::ostream& out);

}  // namespace gameclock::cli
