/*
 * Puts std::cout on a buffer of its own over descriptor 1, so that the exit status can depend on
 * whether the output arrived. Text collects in the buffer; a full buffer calls overflow and a
 * flush calls sync, and both go through Drain. The first error stays in error_, which
 * WithCheckedStandardOutput reads after the last flush.
 */
#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace gameclock::cli {

StandardOutput::StandardOutput() {
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
        // Read-only: every write to it fails with EBADF, as it would closed.
        const int fd = open("/dev/null", O_RDONLY);
        // open takes the lowest free descriptor, which is 0 when stdin is closed too, so the
        // result may have to be moved to 1.
        if (fd >= 0 && fd != STDOUT_FILENO) {
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() {
    Drain();
}

bool StandardOutput::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    // A write may take only part of the bytes or be interrupted; the loop goes on from where it
    // stopped.
    while (error_ == 0 && next < end) {
        const ssize_t written = write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
        if (written < 0) {
            if (errno != EINTR) {
                error_ = errno;
            }
            continue;
        }
        next += written;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type ch) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int StandardOutput::sync() {
    return Drain() ? 0 : -1;
}

int WithCheckedStandardOutput(int (*command)(int, char**), int argc, char** argv) {
    StandardOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    const int status = command(argc, argv);
    std::cout.flush();
    // Done before output goes out of scope: std::cout must not keep a pointer to it.
    std::cout.rdbuf(previous);
    if (output.Error() != 0) {
        std::cerr << "gameclock: cannot write the output: " << std::strerror(output.Error())
                  << '\n';
        return 1;
    }
    return status;
}

}  // namespace gameclock::cli
