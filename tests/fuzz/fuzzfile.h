#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The fuzz input as a file that the readers open by name: a memory file,
// rewritten for every input, so no disk is touched.
namespace gameclock::fuzz {

class FuzzFile {
  public:
    FuzzFile() : fd_(::memfd_create("gameclock-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    /// Replaces the file's bytes; returns the path to open.
    const std::string& Write(std::string_view bytes) {
        if (::ftruncate(fd_, 0) != 0 ||
            ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            std::abort();
        }
        return path_;
    }

  private:
    int fd_;
    std::string path_;
};

/// The input bytes as text.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Stops the fuzzer with a finding when `ok` is false.
inline void Require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace gameclock::fuzz
