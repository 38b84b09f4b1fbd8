#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The operating system's services that core/ and cli/ use, each behind one
/// call: one implementation per system (core/os/posix/, core/os/windows/),
/// the only code that includes a system header. Paths are UTF-8 text.
namespace gameclock::os {

#ifdef _WIN32
/// The separator of the folders of PATH.
inline constexpr char kPathListSeparator = ';';
/// The separator the system writes between a path's parts.
inline constexpr char kPathSeparator = '\\';
/// What a program file's name ends in; added to a bare name looked for in PATH.
inline constexpr std::string_view kProgramSuffix = ".exe";
#else
inline constexpr char kPathListSeparator = ':';
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kProgramSuffix = "";
#endif

/// Whether `c` separates a path's parts here ('/', and '\\' on Windows).
constexpr bool IsPathSeparator(char c) {
    return c == '/' || (kPathSeparator == '\\' && c == '\\');
}

/// A UTF-8 path as a std::filesystem::path and back, never through the
/// narrow code page (which on Windows is the ANSI one, not UTF-8).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

/// An error code of the system (errno, or Windows' GetLastError()); 0 is none.
using ErrorCode = int;

/// The system's own words for `error`, in UTF-8, without a final period or
/// line end: "Permission denied".
std::string ErrorText(ErrorCode error);

/// What a path stands for, as far as reading it as a file goes.
enum class FileType {
    kRegular,
    kDirectory,
    kStream,  // a FIFO, a socket or a pipe: read from, it may never end
    kOther,   // a device
};

/// A file open for reading, closed when this goes.
class InputFile {
  public:
    /// Opens `path` for reading; never waits for the writer of a FIFO. A
    /// directory opens too, so that Type() can tell it. When the file cannot
    /// be opened, IsOpen() is false and Error() says why.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return handle_ != kClosed; }
    /// The error of the last call that failed.
    ErrorCode Error() const { return error_; }

    /// The type of the open file; nullopt, with Error() set, when it cannot
    /// be told.
    std::optional<FileType> Type();
    /// The size of a regular file, 0 for the rest; a hint, the file may grow.
    std::uint64_t Size() const { return size_; }

    /// Reads up to `size` bytes into `data`: the number read, 0 at the end;
    /// nullopt, with Error() set, on a failure. An interrupted read is retried.
    std::optional<std::size_t> Read(char* data, std::size_t size);

  private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;  // a descriptor or a HANDLE
    ErrorCode error_ = 0;
    std::uint64_t size_ = 0;
};

/// Whether anything exists at `path`, links followed (a dangling link is
/// nothing).
bool Exists(const std::string& path);
/// Whether anything, even a dangling link, stands at `path`.
bool Stands(const std::string& path);
bool IsDirectory(const std::string& path);
/// Whether `path` is a regular file this process may run.
bool IsExecutableFile(const std::string& path);

/// The program file of this process with every link resolved, empty when
/// the system does not say (/proc/self/exe; GetModuleFileNameW).
std::string ProgramFile();
/// The name the program was started by: `argv0` on POSIX; on Windows, whose
/// narrow argv is in the ANSI code page, the first word of the wide command
/// line.
std::string StartedAs(const char* argv0);
/// The program's arguments in UTF-8, argv[0] first: `argv` on POSIX; on
/// Windows the words of the wide command line.
std::vector<std::string> Arguments(int argc, char** argv);
/// The environment variable `name` in UTF-8; nullopt when it is unset.
std::optional<std::string> Environment(const char* name);
/// The working directory, empty when it cannot be told.
std::string WorkingDirectory();

/// The local calendar time of `t` in the system's time zone; false when the
/// system cannot tell it.
bool LocalCalendarTime(std::time_t t, std::tm& out);

/// Creates the folder `path` (its parent must exist), private to the user
/// where the system has modes (0700). 0 or the error; an existing entry of
/// that name is the error that AlreadyExists() tells.
ErrorCode CreateFolder(const std::string& path);
/// Whether `error` means that the name is taken.
bool AlreadyExists(ErrorCode error);

/// What WriteNewFile did.
enum class NewFile { kWritten, kAlreadyThere, kFailed };

/// Writes `bytes` to `path` unless something stands there: whole into a
/// temporary file beside it, flushed to the disk, then moved to its name
/// without replacing a file that appeared meanwhile. On a failure nothing is
/// left behind and `error` says why. The new file gets the mode a new file
/// gets.
NewFile WriteNewFile(const std::string& path, std::string_view bytes, ErrorCode& error);
/// Makes the new names in `folder` last through a power cut, where the
/// system needs to be asked.
void SyncFolder(const std::string& folder);

/// What a closed standard output becomes.
enum class ClosedOutput {
    kDiscards,  // writes succeed and go nowhere (a clock's messages)
    kFails,     // writes fail as on a closed descriptor (a command's output)
};

/// Puts the null device in place of each of the standard streams 0, 1 and 2
/// that the program was started without, before anything else opens a file,
/// so that no file, socket or display connection lands on them and gets the
/// bytes meant for a standard stream. A closed standard output becomes what
/// `output` says; the others discard. No-op where the system has no such
/// hole (Windows).
void OpenClosedStandardStreams(ClosedOutput output);

/// Writes all of `bytes` (UTF-8) to the standard output or error: to a
/// Windows console as its characters, elsewhere as they are. 0 or the error
/// of the first failed write.
ErrorCode WriteStandardOutput(std::string_view bytes);
ErrorCode WriteStandardError(std::string_view bytes);

}  // namespace gameclock::os
