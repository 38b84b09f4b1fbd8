/*
 * Turns what is known of the process into ordered lists of places for the three files.
 * CurrentProgramEnvironment gathers the facts, FindProgramFiles builds a FileSearch for each file
 * from them, and only FileSearch::Find looks for the files on disk. An empty string stands for an
 * unknown path all the way through: the helpers pass it on and SearchOf drops it. Paths are joined
 * as text, apart from Absolute, which uses std::filesystem.
 */
#include "filesearch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "os.h"
#include "textfile.h"

namespace gameclock {
namespace {

/// `folder`/`name`, with the system's separator.
std::string Join(const std::string& folder, std::string_view name) {
    return folder + os::kPathSeparator + std::string(name);
}

/// `name` in the folder of the file `path`; empty when `path` is empty.
std::string BesideFile(const std::string& path, std::string_view name) {
    if (path.empty()) {
        return {};
    }
    // The search runs backwards, so slash.base() is one past the last separator and - 1 leaves the
    // separator out. "/opt/clock/prog" gives "/opt/clock"; "/prog" gives an empty folder, to which
    // Join adds the separator again.
    const auto slash = std::find_if(path.rbegin(), path.rend(), os::IsPathSeparator);
    const std::string folder(path.begin(), slash == path.rend() ? path.begin() : slash.base() - 1);
    return Join(folder, name);
}

/// `name` in the configuration folder; empty when there is none.
std::string InConfigFolder(const std::string& config_folder, std::string_view name) {
    return config_folder.empty() ? std::string() : Join(config_folder, name);
}

/// The non-empty places of `candidates`, in order.
FileSearch SearchOf(std::initializer_list<std::string> candidates) {
    // If every candidate is empty the search has no places, and its Find returns nullopt.
    std::vector<std::string> places;
    for (const auto& place : candidates) {
        if (!place.empty()) {
            places.push_back(place);
        }
    }
    return FileSearch(std::move(places));
}

// An empty path is not absolute, which lets ConfigFolder treat unset and relative variables alike.
// On Windows "C:name" and "\name" do not count either, as both depend on the current drive or its
// folder.
bool IsAbsolute(const std::string& path) {
    if constexpr (os::kPathSeparator == '\\') {
        // A drive and its root (C:\), or a network share (\\server\share).
        const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                           path[1] == ':' && os::IsPathSeparator(path[2]);
        return drive ||
               (path.size() >= 2 && os::IsPathSeparator(path[0]) && os::IsPathSeparator(path[1]));
    }
    return !path.empty() && path.front() == '/';
}

bool HasSeparator(std::string_view path) {
    return std::any_of(path.begin(), path.end(), os::IsPathSeparator);
}

/// `name` as a program file's name: with the system's suffix (".exe"), as
/// the Windows shells look for a program named without one.
std::string ProgramFileName(std::string name) {
    const std::string_view suffix = os::kProgramSuffix;
    // Only ASCII letters are folded, whatever the locale, and only on the name's side, so the
    // suffix itself must be in lower case.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // The size test comes first so that stepping back from the end stays within the name. An empty
    // suffix matches every name and leaves it unchanged.
    const bool has_suffix = name.size() >= suffix.size() &&
                            std::equal(suffix.begin(), suffix.end(),
                                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                                       [&](char a, char b) { return a == lower(b); });
    return has_suffix ? name : name + std::string(suffix);
}

/// `path` made absolute against `working_directory` (when that is known),
/// without "." components; links and ".." are left as they are, since
/// resolving them is what the caller must not do.
std::string Absolute(const std::string& path, const std::string& working_directory) {
    // "./bin/clock" with the working directory "/home/user" becomes "/home/user/bin/clock". With
    // no working directory known, a relative path stays relative.
    std::filesystem::path full = os::PathFromUtf8(path);
    if (!IsAbsolute(path) && !working_directory.empty()) {
        full = os::PathFromUtf8(working_directory) / full;
    }
    std::filesystem::path cleaned;
    // Iterating a path yields an empty part for a trailing separator, so those are skipped along
    // with ".".
    for (const auto& part : full) {
        if (part != "." && !part.empty()) {
            cleaned /= part;
        }
    }
    return os::Utf8FromPath(cleaned.make_preferred());
}

std::string Environment(const char* name) {
    return os::Environment(name).value_or(std::string());
}

}  // namespace

FileSearch::FileSearch(std::string place) : places_{std::move(place)} {}

// Places are compared as text and the first of equals keeps its rank. A program started without
// links often has the same path as invoked and as resolved, which then makes one place.
FileSearch::FileSearch(std::vector<std::string> places) {
    for (auto& place : places) {
        if (std::find(places_.begin(), places_.end(), place) == places_.end()) {
            places_.push_back(std::move(place));
        }
    }
}

std::optional<std::string> FileSearch::Find(const FileExistsFn& exists) const {
    for (const auto& place : places_) {
        // A default-constructed `exists` tests false, which selects FileExists. Nothing is cached,
        // so a file that appears later is found by the next call.
        if (exists ? exists(place) : FileExists(place)) {
            return place;
        }
    }
    return std::nullopt;
}

std::string FileSearch::PlacesText() const {
    std::string text;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (i > 0) {
            // Only the last place is preceded by " and ": of three, the second gets ", " and the
            // third " and ". No places give an empty text.
            text += i + 1 == places_.size() ? " and " : ", ";
        }
        text += places_[i];
    }
    return text;
}

std::string AlarmListPath(const std::string& folder) {
    std::string path = folder;
    // Both separators are accepted on every system. An empty folder gets none, as a leading '/'
    // would turn the bare name into a path at the root.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path.append(kAlarmListName);
}

std::string ConfigFolder(const ProgramEnvironment& env) {
    // On Windows only app_data counts; the XDG and home values are not consulted.
    if constexpr (os::kPathSeparator == '\\') {
        return IsAbsolute(env.app_data) ? Join(env.app_data, kConfigFolderName) : std::string();
    }
    if (IsAbsolute(env.xdg_config_home)) {
        return env.xdg_config_home + "/" + std::string(kConfigFolderName);
    }
    if (IsAbsolute(env.home)) {
        return env.home + "/.config/" + std::string(kConfigFolderName);
    }
    return {};
}

ProgramFiles::ProgramFiles(const std::string& program_folder)
    : alarm_list(AlarmListPath(program_folder)),
      sound(std::string(kAlarmSoundPath)),
      quiz(std::string(kQuizPath)) {}

ProgramFiles::ProgramFiles(FileSearch alarm_list_places, FileSearch sound_places,
                           FileSearch quiz_places)
    : alarm_list(std::move(alarm_list_places)),
      sound(std::move(sound_places)),
      quiz(std::move(quiz_places)) {}

ProgramFiles FindProgramFiles(const ProgramEnvironment& env) {
    const std::string config = ConfigFolder(env);
    const auto working_or_config = [&](std::string_view working_path) {
        // For "./lunexa00.wav" the last '/' is at 1, so the name starts at 2. Without a '/', npos
        // + 1 wraps to 0 and the whole path is the name.
        const std::string name(working_path.substr(working_path.rfind('/') + 1));
        return SearchOf({std::string(working_path), InConfigFolder(config, name)});
    };
    return ProgramFiles(SearchOf({BesideFile(env.invoked_program, kAlarmListName),
                                  BesideFile(env.program_file, kAlarmListName),
                                  InConfigFolder(config, kAlarmListName)}),
                        working_or_config(kAlarmSoundPath), working_or_config(kQuizPath));
}

// `is_executable` is called without a check for an empty function, so unlike the argument of Find
// it must be given.
std::string InvokedProgramPath(std::string_view argv0,
                               const std::optional<std::string>& path_variable,
                               const std::string& working_directory,
                               const FileExistsFn& is_executable) {
    if (argv0.empty()) {
        return {};
    }
    // A path with a separator names its file directly, so it is returned without asking
    // `is_executable`.
    if (HasSeparator(argv0)) {
        return Absolute(std::string(argv0), working_directory);
    }
    const std::string name = ProgramFileName(std::string(argv0));
    // An unset PATH gets the default folders, but one set to an empty string does not: it is a
    // single empty entry, the working directory.
    constexpr char kSeparator = os::kPathListSeparator;
    // The Windows shells look in the working directory before PATH.
    const std::string search = kSeparator == ';'
                                   ? "." + std::string(1, kSeparator) + path_variable.value_or("")
                                   : path_variable.value_or("/bin:/usr/bin");
    std::size_t start = 0;
    // The <= lets a trailing empty entry count: "/bin:" has size 5, and the pass with start = 5
    // looks in ".". The next start is 6, which ends the loop.
    while (start <= search.size()) {
        // The min turns npos, returned after the last separator, into the end of the list.
        const std::size_t end = std::min(search.find(kSeparator, start), search.size());
        const std::string folder = search.substr(start, end - start);
        const std::string candidate = Join(folder.empty() ? std::string(".") : folder, name);
        if (is_executable(candidate)) {
            return Absolute(candidate, working_directory);
        }
        start = end + 1;
    }
    return {};
}

ProgramEnvironment CurrentProgramEnvironment(const char* argv0) {
    ProgramEnvironment env;
    // PATH is passed on as an optional because InvokedProgramPath tells unset from empty; the
    // variables below go through the local Environment, which makes both empty.
    env.invoked_program = InvokedProgramPath(os::StartedAs(argv0), os::Environment("PATH"),
                                             os::WorkingDirectory(), os::IsExecutableFile);
    env.program_file = os::ProgramFile();
    env.xdg_config_home = Environment("XDG_CONFIG_HOME");
    env.home = Environment("HOME");
    env.app_data = Environment("APPDATA");
    return env;
}

}  // namespace gameclock
