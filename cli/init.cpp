#include "cli/init.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/alarms.h"
#include "core/os.h"

namespace gameclock::cli {
namespace {

/// What each copied file is, for the line that names it.
constexpr std::array<std::string_view, kExampleFiles.size()> kExampleRoles = {
    "the alarm list (its format: man 5 lunexa.gogo)",
    "the quiz lines of quizglow (man 5 lunexa.quiz)",
    "the sound of the alarm popups",
};

/// `folder`/`name`, with the system's separator.
std::string Join(const std::string& folder, std::string_view name) {
    return folder + os::kPathSeparator + std::string(name);
}

/// Creates `folder` and the parents it lacks, each private to the user as
/// the XDG base directory rules ask; the message of the first failure,
/// naming the folder, or nullopt.
std::optional<std::string> MakeFolders(const std::string& folder) {
    std::string::size_type end = 0;
    do {
        end = static_cast<std::string::size_type>(
            std::find_if(folder.begin() + static_cast<std::ptrdiff_t>(end + 1), folder.end(),
                         os::IsPathSeparator) -
            folder.begin());
        const std::string part = folder.substr(0, end);
        if (os::IsDirectory(part) || (end < folder.size() && part.back() == ':')) {
            continue;  // a folder there already, or a drive ("C:")
        }
        if (const os::ErrorCode error = os::CreateFolder(part); error != 0) {
            return "cannot create the folder " + part + ": " +
                   (os::AlreadyExists(error) ? std::string("a file stands there")
                                             : os::ErrorText(error));
        }
    } while (end < folder.size());
    return std::nullopt;
}

/// The bytes of the file at `path`, or nullopt with `error` naming it.
std::optional<std::string> ReadBytes(const std::string& path, std::string& error) {
    os::InputFile file(path);
    std::string bytes;
    if (file.IsOpen()) {
        std::array<char, 65536> buffer{};
        for (;;) {
            const auto got = file.Read(buffer.data(), buffer.size());
            if (!got) {
                break;
            }
            if (*got == 0) {
                return bytes;
            }
            bytes.append(buffer.data(), *got);
        }
    }
    error = "cannot read " + path + ": " + os::ErrorText(file.Error());
    return std::nullopt;
}

// Both values are successes; a failure is the empty optional around them.
enum class Written { kNew, kAlreadyThere };

/// Writes `bytes` to `folder`/`name` unless a file of that name exists,
/// never replacing one (os::WriteNewFile). On a failure nothing is left
/// behind and `error` names the file.
std::optional<Written> WriteNewFile(const std::string& folder, std::string_view name,
                                    std::string_view bytes, std::string& error) {
    const std::string target = Join(folder, name);
    os::ErrorCode reason = 0;
    switch (os::WriteNewFile(target, bytes, reason)) {
        case os::NewFile::kWritten:
            return Written::kNew;
        case os::NewFile::kAlreadyThere:
            return Written::kAlreadyThere;
        case os::NewFile::kFailed:
            break;
    }
    error = "cannot write " + target + ": " + os::ErrorText(reason);
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const auto slash = std::find_if(path.rbegin(), path.rend(), os::IsPathSeparator);
    return slash == path.rend() ? std::string() : std::string(path.begin(), slash.base() - 1);
}

/// The line naming one file: its name padded to a column, what became of it.
std::string FileLine(std::string_view name, std::string_view outcome, std::string_view role) {
    // resize cuts as well as pads: after the two leading blanks, a name of up to 15 characters
    // stays whole with a blank behind it. "lunexa.gogo" makes 13 characters and gets 5 blanks.
    std::string line = "  " + std::string(name);
    line.resize(18, ' ');
    return line + std::string(outcome) + ": " + std::string(role) + "\n";
}

/// The folder of the first of `example_folders` that holds the alarm list,
/// or nullopt with `error` naming the places looked in.
std::optional<std::string> FindExamples(const FileSearch& example_folders, std::string& error) {
    std::vector<std::string> example_lists;
    for (const auto& folder : example_folders.Places()) {
        example_lists.push_back(Join(folder, kAlarmListName));
    }
    const FileSearch example_list(std::move(example_lists));
    const auto found = example_list.Find();
    if (!found) {
        error = "no example files (looked for " + example_list.PlacesText() + ")";
        return std::nullopt;
    }
    return FolderOf(*found);
}

/// Copies each of kExampleFiles from `examples` into `config` unless one is
/// there already, naming each on `out`, and syncs `config` when it wrote any.
/// The message of the first failure, naming the file, or nullopt; `out` is
/// flushed before a failure is reported.
std::optional<std::string> CopyExamples(const std::string& examples, const std::string& config,
                                        std::ostream& out) {
    bool copied = false;
    for (std::size_t i = 0; i < kExampleFiles.size(); ++i) {
        const std::string_view name = kExampleFiles[i];
        const std::string source = Join(examples, name);
        std::string error;
        std::optional<Written> written = Written::kAlreadyThere;
        if (!os::Stands(Join(config, name))) {
            if (!os::Stands(source)) {
                out << FileLine(name, "not among the examples", kExampleRoles[i]);
                continue;
            }
            const auto bytes = ReadBytes(source, error);
            written = bytes ? WriteNewFile(config, name, *bytes, error) : std::nullopt;
        }
        if (!written) {
            out.flush();
            return error;
        }
        copied = copied || *written == Written::kNew;
        out << FileLine(name,
                        *written == Written::kNew ? "copied" : "left alone, one is there already",
                        kExampleRoles[i]);
    }
    if (copied) {
        os::SyncFolder(config);
    }
    return std::nullopt;
}

/// How to check the list in `config`: with its path when the programs of
/// `env` would read another list first.
void WriteCheckHint(const ProgramEnvironment& env, const std::string& config, std::ostream& out) {
    const std::string list = Join(config, kAlarmListName);
    const auto programs_list = FindProgramFiles(env).alarm_list.Find();
    if (programs_list == list) {
        out << "Check the alarm list after each edit with: gameclock check\n";
    } else {
        out << "Check the alarm list after each edit with: gameclock check " << list << '\n';
        if (programs_list) {
            out << "(a program started as this one was reads " << *programs_list << " first)\n";
        }
    }
}

}  // namespace

FileSearch ExampleFolders(const std::string& program_file, const ExampleLocations& examples) {
    std::vector<std::string> folders;
    const std::string program_folder = FolderOf(program_file);
    if (!program_folder.empty()) {
        if (!examples.from_program_folder.empty()) {
            folders.push_back(os::Utf8FromPath(
                (os::PathFromUtf8(program_folder) / os::PathFromUtf8(examples.from_program_folder))
                    .lexically_normal()));
        }
        folders.push_back(program_folder);
    }
    if (!examples.installed.empty()) {
        folders.push_back(examples.installed);
    }
    return FileSearch(std::move(folders));
}

int RunInit(const ProgramEnvironment& env, const FileSearch& example_folders, std::ostream& out,
            std::ostream& err) {
    const auto fail = [&err](const std::string& message) {
        err << "gameclock: " << message << '\n';
        return 1;
    };
    const std::string config = ConfigFolder(env);
    if (config.empty()) {
        return fail(os::kPathSeparator == '\\'
                        ? "no configuration folder: APPDATA is not an absolute folder"
                        : "no configuration folder: neither XDG_CONFIG_HOME nor HOME is an "
                          "absolute folder");
    }
    std::string error;
    const std::optional<std::string> examples = FindExamples(example_folders, error);
    if (!examples) {
        return fail(error);
    }
    if (auto problem = MakeFolders(config)) {
        return fail(*problem);
    }

    out << "From " << *examples << " into " << config << os::kPathSeparator << ":\n";
    if (auto problem = CopyExamples(*examples, config, out)) {
        return fail(*problem);
    }
    WriteCheckHint(env, config, out);
    return 0;
}

}  // namespace gameclock::cli
