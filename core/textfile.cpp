#include "textfile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "errors.h"

namespace gameclock {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (n - i < len) {
            return false;
        }
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < lo || second > hi) {
            return false;
        }
        for (std::size_t k = 2; k < len; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw Error(std::string("text conversion from ") + from + " is not available");
        }
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

std::string DecodeCp949(std::string_view bytes) {
    Iconv cd("UTF-8", "CP949");
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    // iconv wants non-const input pointers; it never writes through them.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    std::array<char, 4096> buffer{};
    while (in_left > 0) {
        char* out_ptr = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t rc = iconv(cd.get(), &in, &in_left, &out_ptr, &out_left);
        const int err = errno;
        out.append(buffer.data(), buffer.size() - out_left);
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (err == E2BIG) {
            continue;
        }
        // An invalid or cut sequence: replace its first byte and go on, so a bad
        // trail byte that is plain ASCII (a line end, say) is kept.
        out.append(kReplacement);
        ++in;
        --in_left;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Reads the bytes up to the first zero byte, at most kMaxTextFileBytes of them.
std::string ReadFileBytes(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must never wait for a writer.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        throw FileError(path, "cannot be opened: " + ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        throw FileError(path, "cannot be read: " + ErrnoText(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        throw FileError(path, "is a directory, not a text file");
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        throw FileError(path, "is not a regular file");
    }
    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(
            std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kMaxTextFileBytes + 1));
    }
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(path, "cannot be read: " + ErrnoText(errno));
        }
        if (got == 0) {
            break;
        }
        const std::string_view piece(chunk.data(), static_cast<std::size_t>(got));
        const auto zero = piece.find('\0');
        bytes.append(piece.substr(0, zero));
        if (bytes.size() > kMaxTextFileBytes) {
            throw FileError(path, "is larger than " +
                                      std::to_string(kMaxTextFileBytes / (1024 * 1024)) +
                                      " MiB; it is not read");
        }
        if (zero != std::string_view::npos) {
            break;
        }
    }
    return bytes;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (IsValidUtf8(bytes)) {
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (bytes.substr(0, kBom.size()) == kBom) {
            bytes.remove_prefix(kBom.size());
        }
        return std::string(bytes);
    }
    return DecodeCp949(bytes);
}

StringList SplitLines(std::string_view text) {
    StringList lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

StringList ReadTextLines(const std::string& path) {
    return SplitLines(DecodeText(ReadFileBytes(path)));
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace gameclock
