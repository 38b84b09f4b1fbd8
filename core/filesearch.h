#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where the programs find their three files (the alarm list, the sound and
/// the quiz file): the places of a folder holding the program and its files
/// first, then the user's configuration folder. Nothing is ever written there.
namespace gameclock {

/// Whether something exists at a path; FileExists unless a test gives its own.
using FileExistsFn = std::function<bool(const std::string&)>;

/// Name of the per-user folder inside the configuration home.
inline constexpr std::string_view kConfigFolderName = "gameclock";

/// Name of the alarm list beside the program file.
inline constexpr std::string_view kAlarmListName = "lunexa.gogo";

/// The sound played when an alarm fires, relative to the working directory.
inline constexpr std::string_view kAlarmSoundPath = "./lunexa00.wav";

/// The quiz file, relative to the working directory.
inline constexpr std::string_view kQuizPath = "./lunexa.quiz";

/// The alarm list's path in `folder` (the folder of the program file). A path
/// separator is put between them when `folder` does not end in one.
std::string AlarmListPath(const std::string& folder);

/// A file that may stand in several places, looked for in order. The first
/// place where anything exists is the file, even a directory or a file that
/// cannot be read: reading it then fails with an error naming that place,
/// rather than a later copy being read in its stead.
class FileSearch {
  public:
    /// A file with one place. Not explicit: a path given on its own (by a
    /// test, or by the user on the command line) is a search of that place.
    FileSearch(std::string place);
    FileSearch(const char* place) : FileSearch(std::string(place)) {}
    /// The places in order; a place listed twice is looked at once.
    explicit FileSearch(std::vector<std::string> places);
    FileSearch(std::initializer_list<std::string> places)
        : FileSearch(std::vector<std::string>(places)) {}

    /// The first place at which something exists; nullopt when there is
    /// nothing at any of them. `exists` is FileExists unless given.
    std::optional<std::string> Find(const FileExistsFn& exists = {}) const;

    const std::vector<std::string>& Places() const { return places_; }

    /// The places for a message: "a", "a and b", "a, b and c".
    std::string PlacesText() const;

  private:
    std::vector<std::string> places_;
};

/// What the search needs to know of the running program and its environment.
/// Empty strings are unknown values; their places are left out.
struct ProgramEnvironment {
    /// The program file as the user started it, without resolving links: the
    /// path it was invoked by, made absolute (InvokedProgramPath).
    std::string invoked_program;
    /// The program file with every link resolved (/proc/self/exe).
    std::string program_file;
    /// $XDG_CONFIG_HOME and $HOME; empty when unset.
    std::string xdg_config_home;
    std::string home;
    /// %APPDATA%, the configuration home on Windows; empty when unset.
    std::string app_data;
};

/// The user's configuration folder for these programs, without a trailing
/// separator: $XDG_CONFIG_HOME/gameclock, or $HOME/.config/gameclock when
/// XDG_CONFIG_HOME is unset, empty or relative (relative values are invalid
/// and ignored, as the XDG base directory rules ask); on Windows
/// %APPDATA%\gameclock. Empty when none gives an absolute folder.
std::string ConfigFolder(const ProgramEnvironment& env);

/// Where each of the three files is looked for.
struct ProgramFiles {
    FileSearch alarm_list;
    FileSearch sound;
    FileSearch quiz;

    /// A folder holding the program and its files, nothing else: the alarm
    /// list in `program_folder`, the sound and the quiz file in the working
    /// directory. Not explicit, so a window can be given just the folder.
    ProgramFiles(const std::string& program_folder);
    ProgramFiles(FileSearch alarm_list_places, FileSearch sound_places, FileSearch quiz_places);
};

/// The places of the three files for a program in `env`, in order:
/// - the alarm list beside the program as invoked, then beside the resolved
///   program file, then in the configuration folder;
/// - the sound and the quiz file in the working directory ("./name"), then in
///   the configuration folder.
ProgramFiles FindProgramFiles(const ProgramEnvironment& env);

/// The program file the user started, as a shell finds it and without
/// resolving links: `argv0` when it holds a path separator, else the first
/// folder of `path_variable` (':'-separated; an empty entry is the working
/// directory; "/bin:/usr/bin" when `path_variable` is nullopt) in which
/// `is_executable` holds for folder/argv0. On Windows the list is
/// ';'-separated and follows the working directory, and a name without
/// ".exe" is looked for with it. A relative result is made absolute against
/// `working_directory`, with "." components dropped. Empty when `argv0` is
/// empty or no folder holds it.
std::string InvokedProgramPath(std::string_view argv0,
                               const std::optional<std::string>& path_variable,
                               const std::string& working_directory,
                               const FileExistsFn& is_executable);

/// The environment of this process for a program started as `argv0`: PATH,
/// the working directory, /proc/self/exe, XDG_CONFIG_HOME and HOME.
ProgramEnvironment CurrentProgramEnvironment(const char* argv0);

}  // namespace gameclock
