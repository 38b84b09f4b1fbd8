#pragma once

#include <array>
#include <streambuf>

/// The standard output of `gameclock`, where a failed write is never lost.
namespace gameclock::cli {

/// A buffer over the standard output for std::cout that remembers why the
/// first failed write failed and refuses every write after it, so that a
/// command stops at the first failed write (a full disk, a closed descriptor,
/// a reader gone with SIGPIPE ignored) and can say why. A closed standard
/// output must have been replaced first (os::OpenClosedStandardStreams with
/// ClosedOutput::kFails), so that no file the command opens lands on it.
class StandardOutput final : public std::streambuf {
  public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    ~StandardOutput() override;

    /// The system's error of the first failed write, or 0.
    int Error() const { return error_; }

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    /// Writes out the buffer; false once a write has failed.
    bool Drain();

    std::array<char, 16384> buffer_{};
    int error_ = 0;
};

/// An unbuffered std::streambuf over the standard error for std::cerr, so
/// that a Windows console shows its UTF-8 as text. A failed write is dropped:
/// there is nowhere left to tell it.
class StandardError final : public std::streambuf {
  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
};

/// Runs `command` with std::cout on a StandardOutput and std::cerr on a
/// StandardError, then flushes them. Gives the command's status, or 1 with
/// one message on stderr when a write failed.
int WithCheckedStandardOutput(int (*command)(int, char**), int argc, char** argv);

}  // namespace gameclock::cli
