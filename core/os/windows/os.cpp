#include "core/os.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cwchar>
#include <system_error>
#include <vector>

namespace gameclock::os {
namespace {

// Every path and text crosses to the system as UTF-16: the narrow ("A")
// calls read the ANSI code page, in which most names cannot be written.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

ErrorCode LastError() {
    return static_cast<ErrorCode>(::GetLastError());
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

DWORD Attributes(const std::string& path) {
    return ::GetFileAttributesW(Wide(path).c_str());
}

ErrorCode WriteAllToFile(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return LastError();
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

// The length of the start of `bytes` that ends on a whole UTF-8 character,
// so that a character cut between two writes reaches the console whole.
std::size_t WholeCharacters(std::string_view bytes) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) {
            continue;  // a continuation byte: its lead is further back
        }
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// Writes UTF-8 to a standard stream: a console takes characters, whatever
// its code page; a file or pipe takes the bytes.
ErrorCode WriteStandard(DWORD which, std::string& pending, std::string_view bytes) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return ERROR_INVALID_HANDLE;
    }
    DWORD mode = 0;
    if (!::GetConsoleMode(handle, &mode)) {
        return WriteAllToFile(handle, bytes);
    }
    pending.append(bytes);
    const std::size_t whole = WholeCharacters(pending);
    std::wstring text = Wide(std::string_view(pending).substr(0, whole));
    pending.erase(0, whole);
    std::wstring_view left = text;
    while (!left.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 16384));
        if (!::WriteConsoleW(handle, left.data(), chunk, &written, nullptr)) {
            return LastError();
        }
        left.remove_prefix(written);
    }
    return 0;
}

}  // namespace

std::string ErrorText(ErrorCode error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length == 0 ? std::string() : Utf8(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : text;
}

InputFile::InputFile(const std::string& path) {
    // Shared for every access: a file another program writes is still read.
    // FILE_FLAG_BACKUP_SEMANTICS opens a directory, so that it can be told.
    const HANDLE handle = ::CreateFileW(
        Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = LastError();
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

InputFile::~InputFile() {
    if (IsOpen()) {
        ::CloseHandle(Handle(handle_));
    }
}

std::optional<FileType> InputFile::Type() {
    size_ = 0;
    switch (::GetFileType(Handle(handle_))) {
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info{};
            if (!::GetFileInformationByHandle(Handle(handle_), &info)) {
                error_ = LastError();
                return std::nullopt;
            }
            if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                return FileType::kDirectory;
            }
            size_ = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
            return FileType::kRegular;
        }
        case FILE_TYPE_PIPE:
            return FileType::kStream;
        case FILE_TYPE_CHAR:
            return FileType::kOther;
        default:
            if (::GetLastError() != NO_ERROR) {
                error_ = LastError();
                return std::nullopt;
            }
            return FileType::kOther;
    }
}

std::optional<std::size_t> InputFile::Read(char* data, std::size_t size) {
    DWORD got = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(Handle(handle_), data, chunk, &got, nullptr)) {
        if (::GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;  // the writer has gone: the end
        }
        error_ = LastError();
        return std::nullopt;
    }
    return got;
}

// Windows' links are rare and its attribute call does not follow them; a
// dangling one then stands as a file that cannot be opened, named as such.
bool Exists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool Stands(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsExecutableFile(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ProgramFile() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            return Utf8(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);  // cut: a longer path than MAX_PATH
    }
}

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8(words[i]));
    }
    ::LocalFree(static_cast<void*>(words));
    return arguments;
}

std::string StartedAs(const char* /*argv0*/) {
    const std::vector<std::string> arguments = Arguments(0, nullptr);
    return arguments.empty() ? std::string() : arguments.front();
}

std::optional<std::string> Environment(const char* name) {
    const std::wstring wide_name = Wide(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        ::SetLastError(NO_ERROR);
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(),
                                                       static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        if (length < buffer.size()) {
            return Utf8(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(length);
    }
}

std::string WorkingDirectory() {
    std::error_code error;
    const auto working = std::filesystem::current_path(error);
    return error ? std::string() : Utf8FromPath(working);
}

// Through the system's time zone, not the C runtime's localtime_s: that one
// reads a TZ variable first, in a form of its own ("KST-9"), which under
// Wine holds the Linux value it cannot read ("Asia/Seoul").
bool LocalCalendarTime(std::time_t t, std::tm& out) {
    // FILETIME counts 100 ns from 1601-01-01, 11644473600 s before 1970.
    const auto ticks = (static_cast<std::uint64_t>(t) + 11644473600ULL) * 10000000ULL;
    FILETIME file_time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!::FileTimeToSystemTime(&file_time, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return false;
    }
    out = std::tm{};
    out.tm_year = local.wYear - 1900;
    out.tm_mon = local.wMonth - 1;
    out.tm_mday = local.wDay;
    out.tm_hour = local.wHour;
    out.tm_min = local.wMinute;
    out.tm_sec = local.wSecond;
    out.tm_wday = local.wDayOfWeek;
    return true;
}

ErrorCode CreateFolder(const std::string& path) {
    return ::CreateDirectoryW(Wide(path).c_str(), nullptr) ? 0 : LastError();
}

bool AlreadyExists(ErrorCode error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

NewFile WriteNewFile(const std::string& path, std::string_view bytes, ErrorCode& error) {
    const auto slash = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
    const std::string folder(path.begin(), slash == path.rend() ? path.begin() : slash.base());
    const std::string name(slash.base(), path.end());
    // CREATE_NEW never opens a file that is there: a name another run took
    // is tried again with the next number.
    std::wstring temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const unsigned long long seed = ::GetTickCount64() ^ ::GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temp = Wide(folder + "." + name + "." + std::to_string(seed + attempt));
        handle = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && !AlreadyExists(LastError())) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastError();
        return NewFile::kFailed;
    }
    error = WriteAllToFile(handle, bytes);
    if (error == 0 && !::FlushFileBuffers(handle)) {
        error = LastError();
    }
    ::CloseHandle(handle);
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
    if (error == 0 && !::MoveFileExW(temp.c_str(), Wide(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = LastError();
    }
    if (error == 0) {
        return NewFile::kWritten;
    }
    ::DeleteFileW(temp.c_str());
    return AlreadyExists(error) ? NewFile::kAlreadyThere : NewFile::kFailed;
}

void SyncFolder(const std::string& /*folder*/) {
    // MOVEFILE_WRITE_THROUGH has made the names last already.
}

void OpenClosedStandardStreams(ClosedOutput /*output*/) {
    // A missing standard handle stays missing: no later handle takes its
    // place, and a write to it fails (the command's output) or is dropped.
}

ErrorCode WriteStandardOutput(std::string_view bytes) {
    static std::string pending;
    return WriteStandard(STD_OUTPUT_HANDLE, pending, bytes);
}

ErrorCode WriteStandardError(std::string_view bytes) {
    static std::string pending;
    return WriteStandard(STD_ERROR_HANDLE, pending, bytes);
}

}  // namespace gameclock::os
