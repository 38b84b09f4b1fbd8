#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/os.h"
#include "tests/core/badfiles.h"

// What the tests do to files and the environment that each system does its
// own way.
namespace gameclock::testing {

/// `path` with the system's separator: what the programs print for it.
inline std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', os::kPathSeparator);
    return path;
}

/// Makes the file at `path` unreadable to this process while this lives: of
/// mode 0 on POSIX (read it through RunWhereUnreadable: root reads anything);
/// on Windows held open without sharing, as another program can.
class UnreadableFile {
  public:
    explicit UnreadableFile(const std::string& path) {
#ifdef _WIN32
        const std::wstring wide = os::PathFromUtf8(path).wstring();
        handle_ = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot hold " + path);
        }
#else
        if (::chmod(path.c_str(), 0) != 0) {
            throw std::runtime_error("cannot chmod " + path);
        }
#endif
    }
#ifdef _WIN32
    ~UnreadableFile() {
        // The file opens to everyone again.
        ::CloseHandle(handle_);
    }
#endif
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    /// What a read of it fails with, in the system's words.
    static std::string Reason() {
#ifdef _WIN32
        return os::ErrorText(ERROR_SHARING_VIOLATION);
#else
        return os::ErrorText(EACCES);
#endif
    }

  private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

/// Runs `work` where an UnreadableFile cannot be read: here, save as root on
/// POSIX (RunUnprivileged). nullopt, with `why` set, when that cannot be done.
inline std::optional<std::string> RunWhereUnreadable(const std::function<std::string()>& work,
                                                     std::string& why) {
#ifdef _WIN32
    (void)why;
    return work();
#else
    return RunUnprivileged(work, why);
#endif
}

/// The system's words for a file that is not there.
inline std::string NoSuchFileReason() {
#ifdef _WIN32
    return os::ErrorText(ERROR_FILE_NOT_FOUND);
#else
    return os::ErrorText(ENOENT);
#endif
}

/// Sets (or, with nullopt, removes) the environment variable `name` for
/// this process.
inline void SetEnvironment(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    const std::wstring wide_name = os::PathFromUtf8(name).wstring();
    const std::wstring wide_value = value ? os::PathFromUtf8(*value).wstring() : std::wstring();
    ::SetEnvironmentVariableW(wide_name.c_str(), value ? wide_value.c_str() : nullptr);
#else
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

}  // namespace gameclock::testing
