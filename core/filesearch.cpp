#include "filesearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "textfile.h"

namespace gameclock {
namespace {

/// `name` in the folder of the file `path`; empty when `path` is empty.
std::string BesideFile(const std::string& path, std::string_view name) {
    if (path.empty()) {
        return {};
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return folder + "/" + std::string(name);
}

/// `name` in the configuration folder; empty when there is none.
std::string InConfigFolder(const std::string& config_folder, std::string_view name) {
    return config_folder.empty() ? std::string() : config_folder + "/" + std::string(name);
}

/// The non-empty places of `candidates`, in order.
FileSearch SearchOf(std::initializer_list<std::string> candidates) {
    std::vector<std::string> places;
    for (const auto& place : candidates) {
        if (!place.empty()) {
            places.push_back(place);
        }
    }
    return FileSearch(std::move(places));
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

/// `path` made absolute against `working_directory` (when that is known),
/// without "." components; links and ".." are left as they are, since
/// resolving them is what the caller must not do.
std::string Absolute(const std::string& path, const std::string& working_directory) {
    std::filesystem::path full(path);
    if (!IsAbsolute(path) && !working_directory.empty()) {
        full = std::filesystem::path(working_directory) / full;
    }
    std::filesystem::path cleaned;
    for (const auto& part : full) {
        if (part != "." && !part.empty()) {
            cleaned /= part;
        }
    }
    return cleaned.string();
}

bool IsExecutableFile(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

FileSearch::FileSearch(std::string place) : places_{std::move(place)} {}

FileSearch::FileSearch(std::vector<std::string> places) {
    for (auto& place : places) {
        if (std::find(places_.begin(), places_.end(), place) == places_.end()) {
            places_.push_back(std::move(place));
        }
    }
}

std::optional<std::string> FileSearch::Find(const FileExistsFn& exists) const {
    for (const auto& place : places_) {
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
            text += i + 1 == places_.size() ? " and " : ", ";
        }
        text += places_[i];
    }
    return text;
}

std::string AlarmListPath(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path.append(kAlarmListName);
}

std::string ConfigFolder(const ProgramEnvironment& env) {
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
        const std::string name(working_path.substr(working_path.rfind('/') + 1));
        return SearchOf({std::string(working_path), InConfigFolder(config, name)});
    };
    return ProgramFiles(SearchOf({BesideFile(env.invoked_program, kAlarmListName),
                                  BesideFile(env.program_file, kAlarmListName),
                                  InConfigFolder(config, kAlarmListName)}),
                        working_or_config(kAlarmSoundPath), working_or_config(kQuizPath));
}

std::string InvokedProgramPath(std::string_view argv0,
                               const std::optional<std::string>& path_variable,
                               const std::string& working_directory,
                               const FileExistsFn& is_executable) {
    if (argv0.empty()) {
        return {};
    }
    const std::string name(argv0);
    if (name.find('/') != std::string::npos) {
        return Absolute(name, working_directory);
    }
    const std::string search = path_variable.value_or("/bin:/usr/bin");
    std::size_t start = 0;
    while (start <= search.size()) {
        const std::size_t end = std::min(search.find(':', start), search.size());
        const std::string folder = search.substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (is_executable(candidate)) {
            return Absolute(candidate, working_directory);
        }
        start = end + 1;
    }
    return {};
}

ProgramEnvironment CurrentProgramEnvironment(const char* argv0) {
    std::error_code working_error;
    const auto working = std::filesystem::current_path(working_error);
    std::error_code exe_error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", exe_error);
    const char* path_variable = std::getenv("PATH");
    ProgramEnvironment env;
    env.invoked_program = InvokedProgramPath(
        argv0 == nullptr ? "" : argv0,
        path_variable == nullptr ? std::nullopt : std::optional<std::string>(path_variable),
        working_error ? std::string() : working.string(), IsExecutableFile);
    env.program_file = exe_error ? std::string() : exe.string();
    env.xdg_config_home = Environment("XDG_CONFIG_HOME");
    env.home = Environment("HOME");
    return env;
}

}  // namespace gameclock
