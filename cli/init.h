#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "core/alarms.h"
#include "core/filesearch.h"
#include "core/quiz.h"

/// `gameclock init`: the example files copied into the configuration folder,
/// so that an installed program has an alarm list, a quiz file and a sound.
namespace gameclock::cli {

/// The files init copies, in this order: the alarm list, the quiz file and
/// the chime. The chime goes too: the sound submenu is enabled only when the
/// sound is found beside the list, and without it a new user hears nothing.
inline constexpr std::array<std::string_view, 3> kExampleFiles = {
    kAlarmListName, kQuizPath.substr(kQuizPath.rfind('/') + 1),
    kAlarmSoundPath.substr(kAlarmSoundPath.rfind('/') + 1)};

/// Where the example files of a build or an installation are.
struct ExampleLocations {
    /// The examples folder relative to the folder of the program file, as
    /// installed ("../share/gameclock/examples" for /usr/bin and
    /// /usr/share/gameclock/examples), so that any prefix finds its own.
    std::string from_program_folder;
    /// The examples folder of the prefix the program was built for.
    std::string installed;
};

/// The folders that may hold the example files, in order: the installed
/// examples beside the program file's prefix, the program file's own folder
/// (a build's run folder holds them beside the programs), then the folder of
/// the prefix it was built for. Places whose folder is unknown are left out.
FileSearch ExampleFolders(const std::string& program_file, const ExampleLocations& examples);

/// Copies each of kExampleFiles found in the first of `example_folders` that
/// holds the alarm list into ConfigFolder(env), creating the missing folders
/// with mode 0700 as the XDG base directory rules ask. An existing file is
/// never replaced: it is named as left alone. Each file is written whole to a
/// temporary file in the same folder and then moved to its name, so a failed
/// write leaves nothing behind. Writes one line per file to `out`, with
/// where it is, then how to check the list (`gameclock check`, with its path
/// when the programs of `env` would read another list first). On a failure,
/// one message naming the path on `err`; the files done before it stay.
/// Returns the exit status: 0, or 1 on a failure.
int RunInit(const ProgramEnvironment& env, const FileSearch& example_folders, std::ostream& out,
            std::ostream& err);

}  // namespace gameclock::cli
