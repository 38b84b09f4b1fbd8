#include "cli/init.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/alarms.h"

namespace gameclock::cli {
namespace {

/// What each copied file is, for the line that names it.
constexpr std::array<std::string_view, kExampleFiles.size()> kExampleRoles = {
    "the alarm list (its format: man 5 lunexa.gogo)",
    "the quiz lines of quizglow (man 5 lunexa.quiz)",
    "the sound of the alarm popups",
};

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

/// Whether anything, even a dangling link, stands at `path`.
bool Exists(const std::string& path) {
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// Creates `folder` and the parents it lacks, each with mode 0700; the
/// message of the first failure, naming the folder, or nullopt.
std::optional<std::string> MakeFolders(const std::string& folder) {
    std::string::size_type end = 0;
    do {
        end = folder.find('/', end + 1);
        const std::string part = folder.substr(0, end);
        if (IsDirectory(part)) {
            continue;
        }
        if (::mkdir(part.c_str(), 0700) != 0) {
            const int error = errno;
            return "cannot create the folder " + part + ": " +
                   (error == EEXIST ? std::string("a file stands there") : ErrorText(error));
        }
    } while (end != std::string::npos);
    return std::nullopt;
}

/// The bytes of the file at `path`, or nullopt with `error` naming it.
std::optional<std::string> ReadBytes(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    if (fd >= 0) {
        std::array<char, 65536> buffer{};
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) != 0) {
            if (got < 0 && errno != EINTR) {
                break;
            }
            bytes.append(buffer.data(), got < 0 ? 0 : static_cast<std::size_t>(got));
        }
        const int reason = errno;
        ::close(fd);
        if (got == 0) {
            return bytes;
        }
        errno = reason;
    }
    error = "cannot read " + path + ": " + ErrorText(errno);
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

enum class Written { kNew, kAlreadyThere };

/// Writes `bytes` to `folder`/`name` unless a file of that name exists: whole
/// into a temporary file beside it, then moved to its name without replacing
/// one that appeared meanwhile. On a failure nothing is left behind and
/// `error` names the file.
std::optional<Written> WriteNewFile(const std::string& folder, std::string_view name,
                                    std::string_view bytes, std::string& error) {
    const std::string target = folder + "/" + std::string(name);
    std::string temp = folder + "/." + std::string(name) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + target + ": " + ErrorText(errno);
        return std::nullopt;
    }
    // mkstemp makes the file private; a copy gets the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return Written::kNew;
        }
        reason = errno;
        // A file system without the no-replace move: a hard link never
        // replaces either.
        if (reason == EINVAL || reason == ENOSYS || reason == EOPNOTSUPP) {
            const bool linked = ::link(temp.c_str(), target.c_str()) == 0;
            reason = errno;
            ::unlink(temp.c_str());
            if (linked) {
                return Written::kNew;
            }
        } else {
            ::unlink(temp.c_str());
        }
        if (reason == EEXIST) {
            return Written::kAlreadyThere;
        }
    } else {
        ::unlink(temp.c_str());
    }
    error = "cannot write " + target + ": " + ErrorText(reason);
    return std::nullopt;
}

/// Makes the new names last through a power cut.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// The line naming one file: its name padded to a column, what became of it.
std::string FileLine(std::string_view name, std::string_view outcome, std::string_view role) {
    std::string line = "  " + std::string(name);
    line.resize(18, ' ');
    return line + std::string(outcome) + ": " + std::string(role) + "\n";
}

}  // namespace

FileSearch ExampleFolders(const std::string& program_file, const ExampleLocations& examples) {
    std::vector<std::string> folders;
    const std::string program_folder = FolderOf(program_file);
    if (!program_folder.empty()) {
        if (!examples.from_program_folder.empty()) {
            folders.push_back((std::filesystem::path(program_folder) / examples.from_program_folder)
                                  .lexically_normal()
                                  .string());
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
        return fail(
            "no configuration folder: neither XDG_CONFIG_HOME nor HOME is an absolute folder");
    }
    std::vector<std::string> example_lists;
    for (const auto& folder : example_folders.Places()) {
        example_lists.push_back(folder + "/" + std::string(kAlarmListName));
    }
    const FileSearch example_list(std::move(example_lists));
    const auto found = example_list.Find();
    if (!found) {
        return fail("no example files (looked for " + example_list.PlacesText() + ")");
    }
    const std::string examples = FolderOf(*found);
    if (auto problem = MakeFolders(config)) {
        return fail(*problem);
    }

    out << "From " << examples << " into " << config << "/:\n";
    bool copied = false;
    for (std::size_t i = 0; i < kExampleFiles.size(); ++i) {
        const std::string_view name = kExampleFiles[i];
        const std::string source = examples + "/" + std::string(name);
        std::string error;
        std::optional<Written> written = Written::kAlreadyThere;
        if (!Exists(config + "/" + std::string(name))) {
            if (!Exists(source)) {
                out << FileLine(name, "not among the examples", kExampleRoles[i]);
                continue;
            }
            const auto bytes = ReadBytes(source, error);
            written = bytes ? WriteNewFile(config, name, *bytes, error) : std::nullopt;
        }
        if (!written) {
            out.flush();
            return fail(error);
        }
        copied = copied || *written == Written::kNew;
        out << FileLine(name,
                        *written == Written::kNew ? "copied" : "left alone, one is there already",
                        kExampleRoles[i]);
    }
    if (copied) {
        SyncFolder(config);
    }

    const std::string list = config + "/" + std::string(kAlarmListName);
    const auto programs_list = FindProgramFiles(env).alarm_list.Find();
    if (programs_list == list) {
        out << "Check the alarm list after each edit with: gameclock check\n";
    } else {
        out << "Check the alarm list after each edit with: gameclock check " << list << '\n';
        if (programs_list) {
            out << "(a program started as this one was reads " << *programs_list << " first)\n";
        }
    }
    return 0;
}

}  // namespace gameclock::cli
