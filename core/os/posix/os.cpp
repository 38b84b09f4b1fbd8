/*
 * Implements the system services on POSIX calls, with a few Linux ones such as renameat2 and
 * /proc/self/exe. Failures come back as errno values, booleans or empty results, so each errno is
 * saved before another call can overwrite it. An InputFile holds one descriptor from its
 * constructor to its destructor, and its size is known only after Type() has run. New files are
 * built under a temporary name and then moved into place, and both standard output writers share
 * one retrying loop.
 */
#include "core/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace gameclock::os {
namespace {

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// write() may take only part of the bytes: if 4 of 10 go out, the next round offers the other 6. A
// signal that interrupts the call costs nothing but a retry. Empty input returns 0 without any
// call.
ErrorCode WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

std::string ErrorText(ErrorCode error) {
    return std::strerror(error);
}

InputFile::InputFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must never wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    handle_ = fd;
}

InputFile::~InputFile() {
    if (IsOpen()) {
        ::close(Descriptor(handle_));
    }
}

std::optional<FileType> InputFile::Type() {
    struct stat st = {};
    // Asking the descriptor and not the path describes the very file that Read() will use, even if
    // the path has since been given to another.
    if (::fstat(Descriptor(handle_), &st) != 0) {
        error_ = errno;
        return std::nullopt;
    }
    // Cleared first, so that anything but a regular file reports 0.
    size_ = 0;
    if (S_ISREG(st.st_mode)) {
        size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
        return FileType::kRegular;
    }
    if (S_ISDIR(st.st_mode)) {
        return FileType::kDirectory;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        return FileType::kStream;
    }
    return FileType::kOther;
}

std::optional<std::size_t> InputFile::Read(char* data, std::size_t size) {
    for (;;) {
        // May return fewer bytes than asked for, so callers read on until 0. As the file was
        // opened with O_NONBLOCK, a FIFO with a writer but no data yet fails with EAGAIN, which is
        // returned as an error.
        const ssize_t got = ::read(Descriptor(handle_), data, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error_ = errno;
            return std::nullopt;
        }
    }
}

bool Exists(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Stands(const std::string& path) {
    struct stat st = {};
    // lstat() looks at a final link itself, so a dangling one counts here but not in Exists().
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
    struct stat st = {};
    // The regular file test matters because directories usually carry execute permission too.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string ProgramFile() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

std::string StartedAs(const char* argv0) {
    return argv0 == nullptr ? std::string() : std::string(argv0);
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing gives an empty string, not nullopt.
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::string WorkingDirectory() {
    std::error_code error;
    const auto working = std::filesystem::current_path(error);
    return error ? std::string() : working.string();
}

bool LocalCalendarTime(std::time_t t, std::tm& out) {
    return ::localtime_r(&t, &out) != nullptr;
}

ErrorCode CreateFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
}

bool AlreadyExists(ErrorCode error) {
    return error == EEXIST;
}

NewFile WriteNewFile(const std::string& path, std::string_view bytes, ErrorCode& error) {
    const auto slash = path.rfind('/');
    // "a/b.txt" becomes "a/.b.txt.XXXXXX". Without a slash, npos + 1 wraps to 0, so the folder
    // part is empty and the whole path is the name. Staying in the same folder keeps the later
    // rename or link within one file system.
    std::string temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    // Fills in the X's in place, so `temp` holds the real name from here on.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = errno;
        return NewFile::kFailed;
    }
    // mkstemp makes the file private; a copy gets the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 the mode becomes 0644.
    error = ::fchmod(fd, 0666 & ~mask) == 0 ? WriteAll(fd, bytes) : errno;
    // The contents must reach the disk before the file gets its final name, or a power cut could
    // leave that name on an incomplete file.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // Some file systems report a failed write only at close. An earlier error is kept, as it is
    // the first cause.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        return NewFile::kFailed;
    }
    // The check for an existing file and the move are one atomic step, so a file that appears at
    // the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return NewFile::kWritten;
    }
    error = errno;
    // A file system without the no-replace move: a hard link never replaces
    // either.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
        // Saved before unlink(), which may change errno. After a successful link the file has two
        // names, and removing the temporary one leaves the final one.
        error = linked ? 0 : errno;
        ::unlink(temp.c_str());
        if (linked) {
            return NewFile::kWritten;
        }
    } else {
        ::unlink(temp.c_str());
    }
    return error == EEXIST ? NewFile::kAlreadyThere : NewFile::kFailed;
}

void SyncFolder(const std::string& folder) {
    // WriteNewFile flushes only the file; its name is an entry of the folder, which needs its own
    // fsync(). Failures are ignored, as there is no result to carry them.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void OpenClosedStandardStreams(ClosedOutput output) {
    // open() takes the lowest free descriptor, so the holes fill in order.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF marks a closed descriptor; an open one is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Read-only, a standard output fails every write with EBADF, as it
        // would closed.
        const bool read_only =
            fd == STDIN_FILENO || (fd == STDOUT_FILENO && output == ClosedOutput::kFails);
        // If only 1 is closed, open() returns 1 and nothing has to be moved. Without O_CLOEXEC the
        // stream stays open in programs started from this one.
        const int opened = ::open("/dev/null", read_only ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// Goes straight to the descriptor, so text still waiting in a stdio buffer would come out after
// these bytes.
ErrorCode WriteStandardOutput(std::string_view bytes) {
    return WriteAll(STDOUT_FILENO, bytes);
}

ErrorCode WriteStandardError(std::string_view bytes) {
    return WriteAll(STDERR_FILENO, bytes);
}

}  // namespace gameclock::os
